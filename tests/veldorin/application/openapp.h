#ifndef TESTS_VELDORIN_APPLICATION_OPENAPP_H
#define TESTS_VELDORIN_APPLICATION_OPENAPP_H
//------------------------------------------------------------------------------
//  A fixture with the test application opened on a project made from the
//  program's data tree, with a recording manager attached after the
//  framework's and a recording time source after the framework's four.
//------------------------------------------------------------------------------
#include "game/server.h"
#include "managers/timemanager.h"
#include "support/testenv.h"
#include "support/veldorin/recorders.h"
#include "veldorin/application/apptest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class OpenApp : public ::testing::Test
{
protected:
    /// a fresh application on a fresh project; Open is up to the test
    void MakeApp(const char* cmdLine = "", bool keepExit = false,
                 const std::initializer_list<std::pair<std::string, std::string>>& files = {})
    {
        this->project = apptest::MakeProject(keepExit, files);
        ASSERT_FALSE(this->project.empty());
        this->app = new apptest::TestApp;
        this->app->SetProjectDirectory(this->project.c_str());
        this->app->SetCommandLine(cmdLine);
        this->app->afterSetupGameFeatures = [this](apptest::TestApp& a) {
            this->manager = apptest::RecordingManager::Create();
            a.GetGameServer()->AddManager(this->manager);
            Ptr<apptest::RecordingTimeSource> source = apptest::RecordingTimeSource::Create();
            Managers::TimeManager::Instance()->AttachTimeSource(source);
            this->timeSource = source;
        };
    }

    void OpenDefault(const char* cmdLine = "")
    {
        this->MakeApp(cmdLine);
        ASSERT_TRUE(this->app->Open());
    }

    void TearDown() override
    {
        recorders::CallLog::Stop();
        if (this->app)
        {
            if (this->app->IsOpen())
            {
                this->app->Close();
            }
            this->manager = nullptr;
            this->timeSource = nullptr;
            delete this->app;
        }
    }

    /// the recorded calls that contain one of the texts, in order
    static std::string CallsWith(std::initializer_list<const char*> texts)
    {
        std::string calls;
        for (int i = 0; i < recorders::CallLog::GetNumCalls(); i++)
        {
            const char* call = recorders::CallLog::GetCallAt(i).c_str();
            for (const char* text : texts)
            {
                if (strstr(call, text))
                {
                    calls += (calls.empty() ? "" : " ") + std::string(call);
                    break;
                }
            }
        }
        return calls;
    }

    std::string project;
    apptest::TestApp* app = nullptr;
    // plain pointers: the game server and the time manager own them
    apptest::RecordingManager* manager = nullptr;
    apptest::RecordingTimeSource* timeSource = nullptr;
};
#endif
