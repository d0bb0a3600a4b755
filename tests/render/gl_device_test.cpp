// The GL device on its own: a real context (Xvfb under ./test, else SDL's offscreen driver).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/mesh_generators.h"

using namespace engine;

namespace {

struct GlContext {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderDevice> device;
    std::string error;
    GlContext(int w, int h, bool es = false, bool offscreen = false) {
        WindowOptions o;
        o.width = w;
        o.height = h;
        o.resizable = false;
        o.gles = es;
        o.vsync = false;
        o.offscreen = offscreen || !std::getenv("DISPLAY");
        window = Window::Create(o, error);
        if (!window) return;
        device = GlRenderDevice::Create(es, error);
        if (device) {
            int dw, dh;
            window->DrawableSize(dw, dh);
            device->SetBackBufferSize(dw, dh);
        }
    }
};

PassDesc LookAlongZ(float aspect) {
    PassDesc p;
    p.clear = {0, 0, 1, 1};
    p.view = glm::lookAtLH(Vector3(0, 0, -3), Vector3(0, 0, 0), Vector3(0, 1, 0));
    p.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.1f, 100.0f);
    return p;
}

std::array<int, 4> Pixel(RenderDevice& d, uint32_t target, int x, int y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(d.ReadPixels(target, x, y, 1, 1, px));
    if (px.size() < 4) return {-1, -1, -1, -1};
    return {px[0], px[1], px[2], px[3]};
}

}  // namespace

class GlDeviceProfiles : public ::testing::TestWithParam<bool> {};

// Core 3.3 and ES 3.0 build the same programs and draw the same picture: an unlit red cube
// fills the centre, the clear colour stays in the corners, and back faces are the ones culled.
TEST_P(GlDeviceProfiles, RedCubeInFrontOfTheCamera) {
    GlContext gl(160, 120, GetParam());
    ASSERT_TRUE(gl.device) << gl.error;
    uint32_t cube = gl.device->CreateMesh(meshgen::Box(), false);
    gl.device->BeginFrame();
    gl.device->BeginPass(LookAlongZ(160.0f / 120.0f));
    DrawItem item;
    item.mesh = cube;
    item.color = {1, 0, 0, 1};
    item.lit = false;
    gl.device->Draw(item);
    gl.device->EndPass();
    EXPECT_EQ(Pixel(*gl.device, 0, 80, 60), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(*gl.device, 0, 2, 2)[2], 255);
    EXPECT_EQ(Pixel(*gl.device, 0, 157, 117)[2], 255);
    EXPECT_EQ(gl.device->Stats().triangles, 12);

    // From inside, every face of the cube turns its back: culled, the clear colour shows. Wrong
    // winding (or a mirrored view matrix) would paint it red.
    PassDesc inside = LookAlongZ(160.0f / 120.0f);
    inside.view = glm::lookAtLH(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0));
    gl.device->BeginPass(inside);
    gl.device->Draw(item);
    gl.device->EndPass();
    EXPECT_EQ(Pixel(*gl.device, 0, 80, 60), (std::array<int, 4>{0, 0, 255, 255}));
    item.cull = CullMode::Off;
    gl.device->BeginPass(inside);
    gl.device->Draw(item);
    gl.device->EndPass();
    EXPECT_EQ(Pixel(*gl.device, 0, 80, 60), (std::array<int, 4>{255, 0, 0, 255}));
    gl.device->DestroyMesh(cube);
    EXPECT_EQ(gl.device->Stats().meshes, 0);
}

// Each mix of texture, light and fog is its own program: every one of the eight shades a quad
// with exactly its features (a texture that halves, a light that halves, fog half way).
TEST_P(GlDeviceProfiles, EveryMixOfTextureLightAndFogShadesAsItSays) {
    GlContext gl(64, 48, GetParam());
    ASSERT_TRUE(gl.device) << gl.error;
    const uint8_t grey[4] = {128, 128, 128, 255};
    const uint32_t texture = gl.device->CreateTexture(TextureDesc{1, 1, true, false, false}, grey);
    DrawItem item;
    item.mesh = gl.device->CreateMesh(meshgen::Quad(4, 4), false);
    item.color = {0.8f, 0.4f, 0.2f, 1};
    item.cull = CullMode::Off;
    PassDesc pass = LookAlongZ(64.0f / 48.0f);
    pass.lightDirection = {0, 0, 1};  // straight at the quad, which faces the camera
    pass.lightColor = {0.25f, 0.25f, 0.25f, 1};
    pass.ambient = {0.25f, 0.25f, 0.25f, 1};
    pass.fogColor = {0, 1, 0, 1};
    // Fog goes by the distance at the vertices: every corner is sqrt(17) m away. Half way:
    pass.fogStart = std::sqrt(17.0f) - 2;
    pass.fogEnd = std::sqrt(17.0f) + 2;
    for (int features = 0; features < 8; ++features) {
        const bool textured = features & 1, lit = features & 2, fogged = features & 4;
        item.texture = textured ? texture : 0;
        item.lit = lit;
        item.fog = fogged;
        pass.fog = fogged;
        gl.device->BeginFrame();
        gl.device->BeginPass(pass);
        gl.device->Draw(item);
        gl.device->EndPass();
        const auto px = Pixel(*gl.device, 0, 32, 24);
        const float scale = (textured ? 128.0f / 255 : 1.0f) * (lit ? 0.5f : 1.0f);
        const float base[3] = {item.color.r, item.color.g, item.color.b};
        const float fog[3] = {pass.fogColor.r, pass.fogColor.g, pass.fogColor.b};
        for (int c = 0; c < 3; ++c) {
            const float shaded = base[c] * scale;
            const float want = fogged ? (shaded + fog[c]) / 2 : shaded;
            EXPECT_NEAR(px[c], want * 255, 4) << "textured " << textured << " lit " << lit << " fog " << fogged
                                              << " channel " << c;
        }
    }
    gl.device->DestroyMesh(item.mesh);
    gl.device->DestroyTexture(texture);
}

// The water program on both profiles, seen from above: foam where the shore picture says the
// shore is, the water's own colour in the open, and waves that move with the pass's clock.
TEST_P(GlDeviceProfiles, WaterFoamsAtTheShoreAndItsWavesMove) {
    GlContext gl(160, 120, GetParam());
    ASSERT_TRUE(gl.device) << gl.error;
    constexpr int kSize = 16;
    std::vector<uint8_t> shore(kSize * kSize * 4, 255);  // x < 0 is shore, x > 0 open sea
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; ++x) {
            uint8_t* p = &shore[size_t(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 0;
        }
    DrawItem item;
    item.mesh = gl.device->CreateMesh(meshgen::Plane(20, 20, 1, 1), false);
    item.shader = ShaderKind::Water;
    item.color = {0, 0, 1, 1};
    item.water.deep = {0, 0, 1, 1};
    item.water.shoreTexture = gl.device->CreateTexture(TextureDesc{kSize, kSize, true, false, false}, shore.data());
    item.water.shoreRect = {-10, -10, 1.0f / 20, 1.0f / 20};
    PassDesc pass = LookAlongZ(160.0f / 120.0f);
    pass.view = glm::lookAtLH(Vector3(0, 10, 0), Vector3(0, 0, 0), Vector3(0, 0, 1));
    pass.lightDirection = {1, -1, 0};  // the sun's glint away from the middle
    auto draw = [&](float time) {
        pass.time = time;
        gl.device->BeginFrame();
        gl.device->BeginPass(pass);
        gl.device->Draw(item);
        gl.device->EndPass();
        std::vector<std::array<int, 4>> row;
        for (int x = 4; x < 160; x += 8) row.push_back(Pixel(*gl.device, 0, x, 60));
        return row;
    };
    const auto still = draw(0);
    const auto foam = Pixel(*gl.device, 0, 28, 60), open = Pixel(*gl.device, 0, 132, 60);
    for (int c = 0; c < 3; ++c) EXPECT_GT(foam[c], 190) << c;  // x = -5 m: on the shore line
    EXPECT_GT(open[2], open[0] + 100);                          // x = +5 m: blue water
    EXPECT_NE(draw(1.7f), still);
    gl.device->DestroyMesh(item.mesh);
    gl.device->DestroyTexture(item.water.shoreTexture);
}

INSTANTIATE_TEST_SUITE_P(Profiles, GlDeviceProfiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES3" : "GL33"; });

// A one-texel black and white checker seen small reads as grey through the mipmap levels made
// on the CPU; an update of the pixels replaces every level (the far face turns red too).
TEST(GlDevice, MipmapLevelsAverageAndFollowUpdates) {
    GlContext gl(160, 120);
    ASSERT_TRUE(gl.device) << gl.error;
    constexpr int kSize = 64;
    std::vector<uint8_t> checker(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t v = (x + y) % 2 ? 255 : 0;
            uint8_t* p = &checker[size_t(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = v, p[3] = 255;
        }
    uint32_t tex = gl.device->CreateTexture(TextureDesc{kSize, kSize, true, true, true}, checker.data());
    uint32_t cube = gl.device->CreateMesh(meshgen::Box(), false);
    DrawItem item;
    item.mesh = cube;
    item.texture = tex;
    item.lit = false;
    item.fog = false;
    item.model = glm::scale(Matrix4(1.0f), Vector3(0.1f));  // a face about 8 pixels wide
    auto centre = [&] {
        gl.device->BeginFrame();
        gl.device->BeginPass(LookAlongZ(160.0f / 120.0f));
        gl.device->Draw(item);
        gl.device->EndPass();
        return Pixel(*gl.device, 0, 80, 60);
    };
    auto grey = centre();
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(grey[c], 128, 24) << c;

    std::vector<uint8_t> red(kSize * kSize * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    gl.device->UpdateTexture(tex, red.data());
    EXPECT_EQ(centre(), (std::array<int, 4>{255, 0, 0, 255}));
    gl.device->DestroyTexture(tex);
    gl.device->DestroyMesh(cube);
}
