#include "game/enemies/EnemyDamageFlash.h"

void EnemyDamageFlash::AddMesh(const Renderer* renderer, bool seeThrough)
{
    if (renderer)
        Meshes.push_back({CompHandle<Renderer>(renderer), renderer->GetColor(), seeThrough});
}

void EnemyDamageFlash::Start(Audio* sound)
{
    for (const Mesh& mesh : Meshes)
        if (Renderer* renderer = mesh.Handle.Get())
            renderer->SetColor(Color{1.0f, 0.0f, 0.0f, mesh.SeeThrough ? mesh.Saved.a : 1.0f});
    Timer = Duration;
    if (sound)
        sound->Play();
}

void EnemyDamageFlash::Update(float dt)
{
    if (Timer == 0.0f)
        return;
    Timer -= dt;
    // Ended at 0 too: at 50 frames a second 0.1 - 5 x 0.02 comes to exactly 0, which would
    // otherwise stop the timer with the meshes left red.
    if (Timer > 0.0f)
        return;
    Timer = 0.0f;
    for (const Mesh& mesh : Meshes)
        if (Renderer* renderer = mesh.Handle.Get())
            renderer->SetColor(mesh.Saved);
}
