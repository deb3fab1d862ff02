/*
 * Builds a static Irrlicht scene once and then redraws it on demand, with one file-level device as
 * the state shared by all four methods. Start must succeed before Use or Frame, since both go
 * through that device unguarded. Call Use again before Frame whenever another GL context has been
 * made current in between, because Frame does not switch contexts itself.
 */
#include "bench/PeerCubeScene.h"

#include <epoxy/glx.h>
#include <irrlicht.h>

namespace
{
irr::IrrlichtDevice* gDevice = nullptr;
}

bool PeerCubeScene::Start(const float* positions, int count, const float eye[3], const float forward[3],
                          const float lightDegrees[3], float fieldOfView, float nearZ, float farZ)
{
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_OPENGL;
    params.WindowSize = irr::core::dimension2d<irr::u32>(1280, 720);
    params.Bits = 24;
    params.ZBufferBits = 24;
    params.Vsync = false;
    params.Stencilbuffer = false;
    params.LoggingLevel = irr::ELL_ERROR;
    gDevice = irr::createDeviceEx(params);
    if (!gDevice)
        return false;
    irr::scene::ISceneManager* scene = gDevice->getSceneManager();
    irr::scene::IMesh* cube = scene->getGeometryCreator()->createCubeMesh(irr::core::vector3df(1, 1, 1));
    for (int i = 0; i < count; ++i)
    {
        const float* at = positions + 3 * i;
        irr::scene::IMeshSceneNode* node = scene->addMeshSceneNode(cube, nullptr, -1, {at[0], at[1], at[2]});
        node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
    }
    // Gives up the creation reference; the nodes hold their own, so the mesh lives as long as they
    // do.
    cube->drop();
    irr::scene::ILightSceneNode* sun = scene->addLightSceneNode(nullptr, {0, 0, 0}, irr::video::SColorf(1, 1, 1));
    sun->setLightType(irr::video::ELT_DIRECTIONAL);
    sun->setRotation({lightDegrees[0], lightDegrees[1], lightDegrees[2]});
    scene->setAmbientLight(irr::video::SColorf(0.2f, 0.2f, 0.2f));
    const irr::core::vector3df from(eye[0], eye[1], eye[2]);
    const irr::core::vector3df along(forward[0], forward[1], forward[2]);
    // The camera wants a target point, not a direction: eye (0, 2, 0) and forward (0, 0, 1) give
    // the target (0, 2, 10).
    irr::scene::ICameraSceneNode* camera = scene->addCameraSceneNode(nullptr, from, from + along * 10.0f);
    camera->setFOV(fieldOfView);
    camera->setAspectRatio(1280.0f / 720.0f);
    camera->setNearValue(nearZ);
    camera->setFarValue(farZ);
    Use();
    Frame();
    return true;
}

void PeerCubeScene::Use()
{
    const irr::video::SExposedVideoData& data = gDevice->getVideoDriver()->getExposedVideoData();
    glXMakeCurrent(static_cast<Display*>(data.OpenGLLinux.X11Display), GLXDrawable(data.OpenGLLinux.X11Window),
                   static_cast<GLXContext>(data.OpenGLLinux.X11Context));
}

void PeerCubeScene::Frame()
{
    gDevice->run();
    irr::video::IVideoDriver* driver = gDevice->getVideoDriver();
    driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    gDevice->getSceneManager()->drawAll();
    driver->endScene();
}

void PeerCubeScene::Stop()
{
    // Makes Stop harmless after a failed Start or a second call.
    if (!gDevice)
        return;
    Use();
    gDevice->closeDevice();
    // One more run lets the device handle the close request before its reference is dropped.
    gDevice->run();
    gDevice->drop();
    gDevice = nullptr;
}
