//------------------------------------------------------------------------------
//  nEmitterMeshGroup
//------------------------------------------------------------------------------
#include "particle/nemittermeshgroup.h"

// Returns the mesh group only when the mesh has positions and normals, the index is in range and
// the group's index span fits inside the mesh; otherwise it returns null. The refused flag limits
// logging to one message per run of failures: a success clears it, so a later failure logs again.
const nMesh2::Group* nEmitterMeshGroup::Find(nMesh2* mesh, int groupIndex, const char* emitter)
{
    const char* reason = nullptr;
    if (!mesh->HasAllVertexComponents(nMesh2::Coord | nMesh2::Normal))
    {
        reason = "its vertices lack a position or a normal";
    }
    else if ((groupIndex < 0) || (groupIndex >= mesh->GetNumGroups()))
    {
        reason = "it has no such group";
    }
    else
    {
        const nMesh2::Group& group = mesh->GetGroup(groupIndex);
        // Negative first index or count are tested apart, because a negative pair could still pass
        // the sum test.
        if ((group.GetFirstIndex() < 0) || (group.GetNumIndices() < 0) ||
            (group.GetFirstIndex() + group.GetNumIndices() > mesh->GetNumIndices()))
        {
            reason = "its group's indices lie outside the mesh";
        }
        else
        {
            this->refused = false;
            return &group;
        }
    }
    if (!this->refused)
    {
        n_log_print("%s: mesh '%s' cannot emit particles from group %d: %s\n", emitter, mesh->GetName(), groupIndex,
                    reason);
        this->refused = true;
    }
    return nullptr;
}
