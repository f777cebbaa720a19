//------------------------------------------------------------------------------
//  kydata/sceneobject.cc
//------------------------------------------------------------------------------
#include "kydata/sceneobject.h"

#include <algorithm>
#include <cstdio>

namespace kydata
{
SceneObject::SceneObject(const std::string& name, const std::string& className) : name(name), className(className)
{
}

SceneObject* SceneObject::AddChild(const std::string& childName, const std::string& childClass)
{
    // The returned pointer refers to the child object itself, not the vector slot, so it stays
    // valid after later AddChild calls.
    this->children.emplace_back(new SceneObject(childName, childClass));
    return this->children.back().get();
}

void SceneObject::AddCommand(const std::string& command)
{
    this->commands.push_back(command);
}

// Walks child names split at '/'. "a/b" finds child a, then a's child b. With two children of one
// name, only the first is searched. The empty path is this node.
const SceneObject* SceneObject::Find(const std::string& path) const
{
    if (path.empty())
    {
        return this;
    }
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& child : this->children)
    {
        if (child->name == first)
        {
            return child->Find(slash == std::string::npos ? std::string() : path.substr(slash + 1));
        }
    }
    return nullptr;
}

// Works bottom-up, so children's boxes are ready first. A node that already has a box keeps it.
// Otherwise it gets the box around all its children's boxes in its own space. For example, a child
// box at centre 0 with extents 1, translated by (5,0,0), gives centre (5,0,0) and extents 1.
void SceneObject::ComputeBoxes()
{
    float lo[3], hi[3];
    bool any = false;
    for (const auto& child : this->children)
    {
        child->ComputeBoxes();
        if (!child->hasBox)
        {
            continue;
        }
        // the eight corners of the child's box in this node's space
        for (int k = 0; k < 8; k++)
        {
            float p[3], q[3];
            for (int c = 0; c < 3; c++)
            {
                // Bit c of k picks the sign on axis c, so k from 0 to 7 visits every corner once.
                p[c] = child->center[c] + ((k >> c) & 1 ? 1.0f : -1.0f) * child->extents[c];
            }
            for (int c = 0; c < 3; c++)
            {
                // Row-vector transform: p times rows 0 to 2, plus the translation in row 3. Using
                // all eight corners keeps a rotated box inside the result.
                q[c] = p[0] * child->placement[0][c] + p[1] * child->placement[1][c] + p[2] * child->placement[2][c] +
                       child->placement[3][c];
                lo[c] = any ? std::min(lo[c], q[c]) : q[c];
                hi[c] = any ? std::max(hi[c], q[c]) : q[c];
            }
            any = true;
        }
    }
    if (!this->hasBox && any)
    {
        this->hasBox = true;
        for (int c = 0; c < 3; c++)
        {
            this->center[c] = (lo[c] + hi[c]) * 0.5f;
            this->extents[c] = (hi[c] - lo[c]) * 0.5f;
        }
    }
}

void SceneObject::Write(std::string& out, int depth) const
{
    const std::string tabs(size_t(depth), '\t');
    for (const std::string& command : this->commands)
    {
        // Own commands come first, then the box, then each child inside a new, sel, "sel .."
        // frame, one tab deeper.
        out += tabs + "." + command + "\n";
    }
    if (this->hasBox)
    {
        char buf[160];
        snprintf(buf, sizeof(buf), ".setlocalbox %f %f %f %f %f %f\n", this->center[0], this->center[1],
                 this->center[2], this->extents[0], this->extents[1], this->extents[2]);
        out += tabs + buf;
    }
    for (const auto& child : this->children)
    {
        out += tabs + "new " + child->className + " " + child->name + "\n";
        out += tabs + "\tsel " + child->name + "\n";
        child->Write(out, depth + 1);
        out += tabs + "sel ..\n";
    }
}

std::string SceneObject::Text() const
{
    // Wraps the tree in the ntclserver script header naming this node's class, and ends it with
    // the Eof footer.
    std::string out = "# ---\n# $parser:ntclserver$ $class:" + this->className + "$\n# ---\n";
    this->Write(out, 0);
    return out + "# ---\n# Eof\n";
}
}
