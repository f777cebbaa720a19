//------------------------------------------------------------------------------
//  Ostrel2Package: every class in the order a super class comes before its
//  subclasses. A class joins the list at its place when its module is built.
//------------------------------------------------------------------------------
#include "package/ostrel2package.h"
#include "audio3/directsoundpackage.h"
#include "gfx2/direct3d9package.h"
#include "gui/guipackage.h"
#include "input/directinput8package.h"
#include "kernel/nkernelserver.h"
#include "video/directshowpackage.h"

N_DECLARE_CLASS(nAnimation)
N_DECLARE_CLASS(nAnimationServer)
N_DECLARE_CLASS(nBinScriptServer)
N_DECLARE_CLASS(nCaptureServer)
N_DECLARE_CLASS(nCombinedAnimation)
N_DECLARE_CLASS(nConServer)
N_DECLARE_CLASS(nLocaleServer)
N_DECLARE_CLASS(nMemoryAnimation)
N_DECLARE_CLASS(nOggTheoraPlayer)
N_DECLARE_CLASS(nOpkFileServer)
N_DECLARE_CLASS(nParticleServer)
N_DECLARE_CLASS(nParticleServer2)
N_DECLARE_CLASS(nPrefServer)
N_DECLARE_CLASS(nRamFileServer)
N_DECLARE_CLASS(nResource)
N_DECLARE_CLASS(nResourceLoader)
N_DECLARE_CLASS(nResourceServer)
N_DECLARE_CLASS(nResourceBundle)
N_DECLARE_CLASS(nMeshCopyResourceLoader)
N_DECLARE_CLASS(nMesh2)
N_DECLARE_CLASS(nMeshArray)
N_DECLARE_CLASS(nTexture2)
N_DECLARE_CLASS(nShader2)
N_DECLARE_CLASS(nFont2)
N_DECLARE_CLASS(nInstanceStream)
N_DECLARE_CLASS(nSceneServer)
N_DECLARE_CLASS(nSceneNode)
N_DECLARE_CLASS(nTransformNode)
N_DECLARE_CLASS(nAbstractShaderNode)
N_DECLARE_CLASS(nMaterialNode)
N_DECLARE_CLASS(nShapeNode)
N_DECLARE_CLASS(nMultiLayeredNode)
N_DECLARE_CLASS(nParticleShapeNode)
N_DECLARE_CLASS(nParticleShapeNode2)
N_DECLARE_CLASS(nTextShapeNode)
N_DECLARE_CLASS(nSwingShapeNode)
N_DECLARE_CLASS(nSubdivShapeNode)
N_DECLARE_CLASS(nLightNode)
N_DECLARE_CLASS(nSkyNode)
N_DECLARE_CLASS(nSkyState)
N_DECLARE_CLASS(nAbstractCameraNode)
N_DECLARE_CLASS(nCameraNode)
N_DECLARE_CLASS(nOverlookCameraNode)
N_DECLARE_CLASS(nClippingCameraNode)
N_DECLARE_CLASS(nReflectionCameraNode)
N_DECLARE_CLASS(nAnimator)
N_DECLARE_CLASS(nTransformAnimator)
N_DECLARE_CLASS(nTransformCurveAnimator)
N_DECLARE_CLASS(nBlendShapeAnimator)
N_DECLARE_CLASS(nBlendShapeNode)
N_DECLARE_CLASS(nShaderAnimator)
N_DECLARE_CLASS(nVectorAnimator)
N_DECLARE_CLASS(nIntAnimator)
N_DECLARE_CLASS(nFloatAnimator)
N_DECLARE_CLASS(nUvAnimator)
N_DECLARE_CLASS(nTextureAnimator)
N_DECLARE_CLASS(nSkinAnimator)
N_DECLARE_CLASS(nCharacter3SkinAnimator)
N_DECLARE_CLASS(nSkinShapeNode)
N_DECLARE_CLASS(nShadowSkinShapeNode)
N_DECLARE_CLASS(nCharacter3Node)
N_DECLARE_CLASS(nShadowServer2)
N_DECLARE_CLASS(nShadowCaster2)
N_DECLARE_CLASS(nStaticShadowCaster2)
N_DECLARE_CLASS(nSkinnedShadowCaster2)
N_DECLARE_CLASS(nShadowNode)
N_DECLARE_CLASS(nLodNode)
N_DECLARE_CLASS(nAttachmentNode)
N_DECLARE_CLASS(nSharedMemory)
N_DECLARE_CLASS(nSqlServer)
N_DECLARE_CLASS(nTclServer)
N_DECLARE_CLASS(nToolkitServer)
N_DECLARE_CLASS(nVariableServer)
N_DECLARE_CLASS(nVideoPlayer)
N_DECLARE_CLASS(nVideoServer)
N_DECLARE_CLASS(nVideoServer2)
N_DECLARE_CLASS(nIniPrefServer)
N_DECLARE_CLASS(nWin32PrefServer)
N_DECLARE_CLASS(nSqlDatabase)
N_DECLARE_CLASS(nSQLite3Server)
N_DECLARE_CLASS(nSQLite3Database)

void Ostrel2Package(nKernelServer* ks)
{
    // Registration runs top to bottom in one pass. Each string is its class name in lower case,
    // and a new entry should follow the same spelling. A class inserted anywhere in this list
    // belongs after the line of the class it derives from.
    N_ADD_MODULE(ks, "nanimationserver", nAnimationServer);
    N_ADD_MODULE(ks, "nbinscriptserver", nBinScriptServer);
    N_ADD_MODULE(ks, "ncaptureserver", nCaptureServer);
    N_ADD_MODULE(ks, "nconserver", nConServer);
    N_ADD_MODULE(ks, "nlocaleserver", nLocaleServer);
    N_ADD_MODULE(ks, "nopkfileserver", nOpkFileServer);
    N_ADD_MODULE(ks, "nparticleserver", nParticleServer);
    N_ADD_MODULE(ks, "nparticleserver2", nParticleServer2);
    N_ADD_MODULE(ks, "nprefserver", nPrefServer);
    N_ADD_MODULE(ks, "nramfileserver", nRamFileServer);
    // nresource is added ahead of the mesh, texture, bundle, loader, shader and font entries that
    // follow it. Keep any class placed in this block below the entry it derives from.
    N_ADD_MODULE(ks, "nresource", nResource);
    N_ADD_MODULE(ks, "nresourceloader", nResourceLoader);
    N_ADD_MODULE(ks, "nresourceserver", nResourceServer);
    N_ADD_MODULE(ks, "nmesh2", nMesh2);
    N_ADD_MODULE(ks, "nmesharray", nMeshArray);
    N_ADD_MODULE(ks, "ntexture2", nTexture2);
    N_ADD_MODULE(ks, "nresourcebundle", nResourceBundle);
    N_ADD_MODULE(ks, "nmeshcopyresourceloader", nMeshCopyResourceLoader);
    N_ADD_MODULE(ks, "nshader2", nShader2);
    N_ADD_MODULE(ks, "nfont2", nFont2);
    N_ADD_MODULE(ks, "ninstancestream", nInstanceStream);
    // The scene entries start with nscenenode, then ntransformnode and nabstractshadernode. Each
    // node type after them sits below these, so reordering must not move a node above whatever it
    // is built on.
    N_ADD_MODULE(ks, "nsceneserver", nSceneServer);
    N_ADD_MODULE(ks, "nscenenode", nSceneNode);
    N_ADD_MODULE(ks, "ntransformnode", nTransformNode);
    N_ADD_MODULE(ks, "nabstractshadernode", nAbstractShaderNode);
    N_ADD_MODULE(ks, "nmaterialnode", nMaterialNode);
    N_ADD_MODULE(ks, "nshapenode", nShapeNode);
    N_ADD_MODULE(ks, "nmultilayerednode", nMultiLayeredNode);
    N_ADD_MODULE(ks, "nparticleshapenode", nParticleShapeNode);
    N_ADD_MODULE(ks, "nparticleshapenode2", nParticleShapeNode2);
    N_ADD_MODULE(ks, "nskinshapenode", nSkinShapeNode);
    N_ADD_MODULE(ks, "nshadowskinshapenode", nShadowSkinShapeNode);
    N_ADD_MODULE(ks, "ncharacter3node", nCharacter3Node);
    N_ADD_MODULE(ks, "ntextshapenode", nTextShapeNode);
    N_ADD_MODULE(ks, "nswingshapenode", nSwingShapeNode);
    N_ADD_MODULE(ks, "nsubdivshapenode", nSubdivShapeNode);
    N_ADD_MODULE(ks, "nlightnode", nLightNode);
    N_ADD_MODULE(ks, "nskynode", nSkyNode);
    N_ADD_MODULE(ks, "nskystate", nSkyState);
    // nabstractcameranode leads the camera block, and every other camera node follows it directly.
    N_ADD_MODULE(ks, "nabstractcameranode", nAbstractCameraNode);
    N_ADD_MODULE(ks, "ncameranode", nCameraNode);
    N_ADD_MODULE(ks, "noverlookcameranode", nOverlookCameraNode);
    N_ADD_MODULE(ks, "nclippingcameranode", nClippingCameraNode);
    N_ADD_MODULE(ks, "nreflectioncameranode", nReflectionCameraNode);
    // nanimator comes first among the animator entries, and the specialised animators are all
    // added after it. nblendshapenode sits among them, after nblendshapeanimator.
    N_ADD_MODULE(ks, "nanimator", nAnimator);
    N_ADD_MODULE(ks, "ntransformanimator", nTransformAnimator);
    N_ADD_MODULE(ks, "ntransformcurveanimator", nTransformCurveAnimator);
    N_ADD_MODULE(ks, "nblendshapeanimator", nBlendShapeAnimator);
    N_ADD_MODULE(ks, "nblendshapenode", nBlendShapeNode);
    N_ADD_MODULE(ks, "nshaderanimator", nShaderAnimator);
    N_ADD_MODULE(ks, "nvectoranimator", nVectorAnimator);
    N_ADD_MODULE(ks, "nintanimator", nIntAnimator);
    N_ADD_MODULE(ks, "nfloatanimator", nFloatAnimator);
    N_ADD_MODULE(ks, "nuvanimator", nUvAnimator);
    N_ADD_MODULE(ks, "ntextureanimator", nTextureAnimator);
    N_ADD_MODULE(ks, "nskinanimator", nSkinAnimator);
    N_ADD_MODULE(ks, "ncharacter3skinanimator", nCharacter3SkinAnimator);
    // The shadow server and the generic shadow caster are added before the static and skinned
    // casters that follow them.
    N_ADD_MODULE(ks, "nshadowserver2", nShadowServer2);
    N_ADD_MODULE(ks, "nshadowcaster2", nShadowCaster2);
    N_ADD_MODULE(ks, "nstaticshadowcaster2", nStaticShadowCaster2);
    N_ADD_MODULE(ks, "nskinnedshadowcaster2", nSkinnedShadowCaster2);
    N_ADD_MODULE(ks, "nshadownode", nShadowNode);
    N_ADD_MODULE(ks, "nlodnode", nLodNode);
    N_ADD_MODULE(ks, "nattachmentnode", nAttachmentNode);
    N_ADD_MODULE(ks, "nsharedmemory", nSharedMemory);
    // The SQL, script, toolkit and preference servers are spread over this tail. nsqlserver still
    // precedes nsqlite3server, and nprefserver, added much earlier, precedes the ini and win32
    // preference servers.
    N_ADD_MODULE(ks, "nsqlserver", nSqlServer);
    N_ADD_MODULE(ks, "ntclserver", nTclServer);
    N_ADD_MODULE(ks, "ntoolkitserver", nToolkitServer);
    N_ADD_MODULE(ks, "nvariableserver", nVariableServer);
    N_ADD_MODULE(ks, "niniprefserver", nIniPrefServer);
    N_ADD_MODULE(ks, "nwin32prefserver", nWin32PrefServer);
    // The animation entries are interleaved with the SQL ones. nanimation stays ahead of
    // nmemoryanimation and ncombinedanimation, and nsqldatabase stays ahead of nsqlite3database,
    // so reordering this tail must keep those relative positions.
    N_ADD_MODULE(ks, "nanimation", nAnimation);
    N_ADD_MODULE(ks, "nsqldatabase", nSqlDatabase);
    N_ADD_MODULE(ks, "nsqlite3server", nSQLite3Server);
    N_ADD_MODULE(ks, "nmemoryanimation", nMemoryAnimation);
    N_ADD_MODULE(ks, "nsqlite3database", nSQLite3Database);
    N_ADD_MODULE(ks, "ncombinedanimation", nCombinedAnimation);
    // The video entries close the list. nvideoplayer precedes noggtheoraplayer, and nvideoserver
    // precedes nvideoserver2.
    N_ADD_MODULE(ks, "nvideoplayer", nVideoPlayer);
    N_ADD_MODULE(ks, "nvideoserver", nVideoServer);
    N_ADD_MODULE(ks, "nvideoserver2", nVideoServer2);
    N_ADD_MODULE(ks, "noggtheoraplayer", nOggTheoraPlayer);
}

// Each package is handed over as a function of the same shape as Ostrel2Package, taking the kernel
// server.
void EnginePackages(nKernelServer* ks)
{
    // the device packages' classes derive from classes of the main package
    ks->AddPackage(Ostrel2Package);
    // After the main package, the input, graphics, sound, GUI and video packages are added in this
    // fixed sequence. A new device package goes below Ostrel2Package for the reason given above.
    ks->AddPackage(DirectInput8Package);
    ks->AddPackage(Direct3D9Package);
    ks->AddPackage(DirectSoundPackage);
    ks->AddPackage(GuiPackage);
    ks->AddPackage(DirectShowPackage);
}
