#ifndef KYDATA_SCENEOBJECT_H
#define KYDATA_SCENEOBJECT_H
//------------------------------------------------------------------------------
//  SceneObject: a tree of scene nodes written as the engine's Tcl object
//  file (".o2"): the root's class in the header, its commands, then each
//  child as "new <class> <name>", "sel <name>", its commands, "sel ..".
//------------------------------------------------------------------------------
#include <memory>
#include <string>
#include <vector>

namespace kydata
{
class SceneObject
{
public:
    SceneObject(const std::string& name, const std::string& className);

    SceneObject* AddChild(const std::string& name, const std::string& className);
    /// a command line without the leading '.' ("setshader \"static\"")
    void AddCommand(const std::string& command);

    const std::string& Name() const { return this->name; }
    const std::string& ClassName() const { return this->className; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return this->children; }
    /// the node at a path of child names below this one ("model/hull"), or null
    const SceneObject* Find(const std::string& path) const;

    /// the box around the node's geometry in its parent's space
    bool hasBox = false;
    float center[3] = {0, 0, 0};
    float extents[3] = {0, 0, 0};
    /// the node's placement in its parent (row-vector matrix)
    float placement[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    /// fills the boxes of the nodes without geometry from their children
    void ComputeBoxes();
    std::string Text() const;

private:
    void Write(std::string& out, int depth) const;

    std::string name;
    std::string className;
    std::vector<std::string> commands;
    std::vector<std::unique_ptr<SceneObject>> children;
};
}
#endif
