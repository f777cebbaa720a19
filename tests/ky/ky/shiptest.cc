//------------------------------------------------------------------------------
//  Support for the ship tests.
//------------------------------------------------------------------------------
#include "ky/ky/shiptest.h"

#include "file/nfileserver2.h"
#include "physics/boxshape.h"
#include "physics/materialtable.h"
#include "physics/rigidbody.h"
#include "support/testenv.h"

namespace
{
/// Metal and Wood at density 1, no friction or bounce
std::string MaterialTable()
{
    // The same pair table fills both the friction and the bouncyness worksheets: a header row
    // naming both materials, a note row, then one row per material with a 0 for each pairing.
    const std::string pair = "<Row><Cell><Data>pair</Data></Cell><Cell><Data>Metal</Data></Cell><Cell><Data>Wood"
                             "</Data></Cell></Row><Row><Cell><Data>note</Data></Cell></Row>"
                             "<Row><Cell><Data>Metal</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>0</Data>"
                             "</Cell></Row><Row><Cell><Data>Wood</Data></Cell><Cell><Data>0</Data></Cell><Cell>"
                             "<Data>0</Data></Cell></Row>";
    // A spreadsheet-XML workbook with three worksheets named materials, friction and bouncyness;
    // each table starts with its header row and a note row before the material rows.
    return "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
           "<Worksheet ss:Name=\"materials\"><Table><Row><Cell><Data>Name</Data></Cell><Cell><Data>Density"
           "</Data></Cell></Row><Row><Cell><Data>note</Data></Cell></Row><Row><Cell><Data>Metal</Data></Cell>"
           "<Cell><Data>1</Data></Cell></Row><Row><Cell><Data>Wood</Data></Cell><Cell><Data>1</Data></Cell>"
           "</Row></Table></Worksheet>"
           "<Worksheet ss:Name=\"friction\"><Table>" + pair + "</Table></Worksheet>"
           "<Worksheet ss:Name=\"bouncyness\"><Table>" + pair + "</Table></Worksheet></Workbook>\n";
}
}

void ShipPhysicsTest::SetUp()
{
    // The kernel world starts first, with no arguments, because the file server and every server
    // below live in it.
    this->engine.Start({});
    const std::string dataDir = testenv::MakeTempDir("data");
    testenv::WriteFile(dataDir + "/tables/materials.xml", MaterialTable());
    // The assigns are set before any server opens, so anything read through "data:" or "physics:"
    // resolves to the temp folder's material table and the game's exported composites.
    nFileServer2::Instance()->SetAssign("data", dataDir.c_str());
    nFileServer2::Instance()->SetAssign("physics", (testenv::SourceDir() + "/export/physics/").c_str());

    this->msgServer = Message::Server::Create();
    this->msgServer->Open();
    this->server = Physics::Server::Create();
    this->server->Open();
    // The level is made the server's current one, so composites the tests create can be attached
    // to it.
    this->level = Physics::Level::Create();
    this->server->SetLevel(this->level);
}

void ShipPhysicsTest::TearDown()
{
    // A test may already have closed the physics server, so it is closed only while still open.
    if (this->server->IsOpen())
    {
        this->server->Close();
    }
    // Release runs in reverse order of SetUp: level and physics server first, then the message
    // server, and the kernel world last.
    this->level = nullptr;
    this->server = nullptr;
    this->msgServer->Close();
    this->msgServer = nullptr;
    this->engine.Stop();
}

Ptr<Physics::Composite> ShipPhysicsTest::BoxComposite(const vector3& size)
{
    // At Metal's density of 1 the mass equals the box's volume, so a size of (2, 1, 1) gives a
    // body of mass 2.
    Ptr<Physics::RigidBody> body = this->server->CreateRigidBody();
    body->BeginShapes(1);
    body->AddShape(
        this->server->CreateBoxShape(matrix44(), Physics::MaterialTable::StringToMaterialType("Metal"), size));
    body->EndShapes();
    Ptr<Physics::Composite> composite = this->server->CreateComposite();
    composite->BeginBodies(1);
    composite->AddBody(body);
    composite->EndBodies();
    return composite;
}

void ShipPhysicsTest::Step()
{
    // Time is kept as an absolute total and handed to the server, so the first call sets 0.01, the
    // second 0.02, and so on.
    this->time += 0.01;
    this->server->SetTime(this->time);
    this->server->Trigger();
}
