/*
 * Checks that a renderer's colour is an override kept on the renderer: setting it reaches neither
 * the shared material nor another renderer using it.
 */
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/world.h"

using namespace engine;

namespace {

// Animations colour one renderer; others sharing the material keep its colour.
TEST(MeshRenderer, ColourSetOnOneRendererLeavesTheSharedMaterialAlone) {
    World world;
    auto material = std::make_shared<Material>(ShaderKind::lit, Color(0.2f, 0.4f, 0.6f, 1));
    auto* a = world.CreateObject("a")->AddComponent<MeshRenderer>(nullptr, material);
    auto* b = world.CreateObject("b")->AddComponent<MeshRenderer>(nullptr, material);
    // Goes through the Colorable interface, so the override must also work for callers that don't
    // know the renderer's type.
    Colorable& animated = *a;
    EXPECT_EQ(animated.GetColor(), material->color);
    animated.SetColor(Color(1, 0, 0, 0.5f));
    EXPECT_EQ(a->GetColor(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(b->GetColor(), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(material->color, Color(0.2f, 0.4f, 0.6f, 1));
    // With the override empty, GetColor reads the material again, including changes made to it
    // later.
    a->colorOverride.reset();
    material->color = Color(0, 1, 0, 1);
    EXPECT_EQ(a->GetColor(), Color(0, 1, 0, 1)) << "back to following the material";
}

}  // namespace
