#ifndef N_TOOLKITSERVER_H
#define N_TOOLKITSERVER_H
//------------------------------------------------------------------------------
//  nToolkitServer: lets the content tools restyle what the viewer shows
//  while an artist edits it. A tool names a material by its name in the
//  modelling tool, a shader family, a key and a value; every material node
//  of that name in the node list's preview scenes takes the value at once.
//
//  Family "common" sets shader arguments the node already carries (and the
//  stretch of a multi-layered node's layer); family "particle2" replaces a
//  setting of a particle node of the second system. Other families change
//  nothing.
//
//  A value of the wrong form (a vector or curve with the wrong count of
//  numbers, a flag that is no flag word) is reported and changes nothing:
//  the tool's typo must not end the program that shows the artist's work.
//
//  Tools create it by class name; nothing in the engine does.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

class nMaterialNode;

class nToolkitServer : public nRoot
{
    N_DECLARE_SINGLETON(nToolkitServer)
public:
    nToolkitServer();

    virtual bool Open();
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }

    /// true when every matching node took the change, also when nothing
    /// matched; requires the node list
    nString ChangeShaderParameter(const nString& mayaShaderName, const nString& shaderHandling,
                                  const nString& parameterId, const nString& value);

protected:
    ~nToolkitServer() override;

private:
    /// the object and everything below it, depth first
    bool ChangeTree(nRoot* obj, const nString& mayaShaderName, const nString& shaderHandling,
                    const nString& parameterId, const nString& value);
    /// false when the value has the wrong form
    bool ChangeMaterial(nMaterialNode* node, const nString& parameterId, const nString& value);
    /// false when the node is no particle node of the second system or the
    /// value has the wrong form
    bool ChangeParticle2(nMaterialNode* node, const nString& parameterId, const nString& value);

    bool isOpen;
};

#endif
