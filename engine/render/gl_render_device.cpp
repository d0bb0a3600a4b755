/*
 * Draws meshes, water and sky through OpenGL and owns the GL objects behind the ids it hands out.
 * A pass begins by choosing the framebuffer, viewport and clears; each draw then looks up its
 * mesh, applies blend and depth state, picks a shader variant and issues the triangles, and ending
 * the pass draws the sky if it is still pending. Bound program, render state and the per-pass
 * uniforms already sent are remembered to skip repeated GL calls, so code that changes GL state
 * directly must keep those members in step. The context has to be current for every call, the
 * destructor included.
 */
#include "engine/render/gl_render_device.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_api.h"
#include "engine/render/mipmaps.h"
#include "engine/render/shaders.h"
#include "engine/render/water_waves.h"

namespace engine {
namespace {

// Upload's packing and the attribute sizes in CreateMesh must both agree with this; one vertex
// takes 48 bytes.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Returns 0 and puts the driver's log in error on failure, with the shader object already deleted.
unsigned Compile(GLenum kind, const std::string& src, std::string& error) {
    unsigned s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Both stages get the same defines, so their shared inputs and outputs agree within a variant.
// Nothing is left behind on failure.
unsigned Link(const char* vs, const char* fs, bool es, std::string& error, const std::string& defines = "") {
    unsigned v = Compile(GL_VERTEX_SHADER, shaders::ShaderSource(vs, es, defines), error);
    if (!v) return 0;
    unsigned f = Compile(GL_FRAGMENT_SHADER, shaders::ShaderSource(fs, es, defines), error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader just marks it; GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

// If Init fails, the half-built device is destroyed on return, and the destructor skips ids that
// are still 0.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(bool es, std::string& error) {
    std::unique_ptr<GlRenderDevice> d(new GlRenderDevice());
    d->mEs = es;
    if (!d->Init(error)) return nullptr;
    return d;
}

bool GlRenderDevice::Init(std::string& error) {
    int version = GlContextVersion();
    // Versions are major times ten plus minor. A desktop context of 3.2 gives 32 and is refused,
    // while an ES context passes with 30.
    if (version < 30 || (!mEs && version < 33)) {
        error = "OpenGL " + std::string(mEs ? "ES 3.0" : "3.3") + " is needed, the context has " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    if (!LinkPrograms(error)) return false;
    // A core profile will not draw without a vertex array bound, even when no vertex data is read;
    // DrawSky uses this one.
    glGenVertexArrays(1, &mEmptyVao);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &mWhite);
    glBindTexture(GL_TEXTURE_2D, mWhite);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Left-handed world, view matrix keeps +z forward: what faces the viewer is clockwise.
    glFrontFace(GL_CW);
    return true;
}

// Builds one variant, with the feature bits as its index in the table. A failure is remembered, so
// UseStandard does not compile the same broken variant again for each draw.
bool GlRenderDevice::LinkStandard(unsigned features, std::string& error) {
    auto& p = mStandard[features];
    p.id = Link(shaders::kStandardVertex, shaders::kStandardFragment, mEs, error, shaders::StandardDefines(features));
    p.failed = !p.id;
    if (!p.id) return false;
    // A uniform that the variant does not use gets location -1, which GL ignores when it is set,
    // so a missing name is no error.
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.u = {loc("uModel"),       loc("uView"),     loc("uProjection"),     loc("uNormalMatrix"),
           loc("uUvTransform"), loc("uColor"),    loc("uLightDirection"), loc("uLightColor"),
           loc("uAmbient"),     loc("uFogColor"), loc("uFogRange")};
    // Sampler uniforms belong to the bound program and keep their value, so one assignment at link
    // time is enough.
    Use(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    return true;
}

// Bit 1 of the variant number stands for a shore texture and bit 2 for fog, so variant 3 has both.
// UseWater must build the number in the same way.
bool GlRenderDevice::LinkWater(unsigned variant, std::string& error) {
    const unsigned f = (variant & 1 ? shaders::kShored : 0) | (variant & 2 ? shaders::kFogged : 0);
    auto& p = mWater[variant];
    p.id = Link(shaders::kWaterVertex, shaders::kWaterFragment, mEs, error, shaders::WaterDefines(f));
    p.failed = !p.id;
    if (!p.id) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.u = {loc("uModel"),      loc("uView"),           loc("uProjection"), loc("uColor"),
           loc("uDeep"),       loc("uShallow"),        loc("uFoam"),       loc("uWaveFrequency"),
           loc("uWaveSlope"),  loc("uWavePhase"),      loc("uTime"),       loc("uCamera"),
           loc("uLightDirection"), loc("uLightColor"), loc("uAmbient"),    loc("uSky"),
           loc("uShoreRect"),  loc("uShoreParams"),    loc("uFogColor"),   loc("uFogRange")};
    Use(p.id);
    // The shore map has texture unit 1 to itself, leaving unit 0 to the standard shader.
    glUniform1i(glGetUniformLocation(p.id, "uShore"), 1);
    return true;
}

bool GlRenderDevice::LinkPrograms(std::string& error) {
    // The variants with every feature prove the sources build on this driver; the others are
    // linked on first use (each one the driver compiles costs memory a scene may never need).
    if (!LinkStandard(shaders::kStandardVariants - 1, error)) return false;
    if (!LinkWater(kWaterVariants - 1, error)) return false;
    mSkyProgram = Link(shaders::kSkyVertex, shaders::kSkyFragment, mEs, error);
    if (!mSkyProgram) return false;
    auto sloc = [&](const char* n) { return glGetUniformLocation(mSkyProgram, n); };
    su = {sloc("uInverseViewProjection"), sloc("uTop"), sloc("uHorizon"), sloc("uBottom")};
    // Leaves no program bound and mBound at 0, so the first draw binds its own.
    Use(0);
    return true;
}

// Targets go first because each takes its colour texture along. The Destroy calls erase the entry
// they are given, which is why the loops always start again from the first one.
GlRenderDevice::~GlRenderDevice() {
    while (!mTargets.empty()) DestroyRenderTarget(mTargets.begin()->first);
    while (!mMeshes.empty()) DestroyMesh(mMeshes.begin()->first);
    while (!mTextures.empty()) DestroyTexture(mTextures.begin()->first);
    if (mWhite) glDeleteTextures(1, &mWhite);
    if (mEmptyVao) glDeleteVertexArrays(1, &mEmptyVao);
    for (auto& p : mStandard)
        if (p.id) glDeleteProgram(p.id);
    for (auto& p : mWater)
        if (p.id) glDeleteProgram(p.id);
    if (mSkyProgram) glDeleteProgram(mSkyProgram);
}

std::string GlRenderDevice::Renderer() const {
    auto s = [](GLenum e) {
        const GLubyte* p = glGetString(e);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string("?");
    };
    return s(GL_RENDERER) + ", " + s(GL_VERSION);
}

// Packs separate arrays into one interleaved buffer. An empty normal, uv or colour array gets a
// default for every vertex; one that is not empty must be as long as positions, since it is read
// with the same index.
void GlRenderDevice::Upload(Mesh& m, const MeshData& d) {
    std::vector<float> v(d.positions.size() * kFloatsPerVertex);
    for (size_t i = 0; i < d.positions.size(); ++i) {
        float* o = &v[i * kFloatsPerVertex];
        Vector3 n = d.normals.empty() ? Vector3(0, 1, 0) : d.normals[i];
        Vector2 t = d.uvs.empty() ? Vector2(0) : d.uvs[i];
        Color c = d.colors.empty() ? Color() : d.colors[i];
        const float vals[kFloatsPerVertex] = {d.positions[i].x,
                                              d.positions[i].y,
                                              d.positions[i].z,
                                              n.x,
                                              n.y,
                                              n.z,
                                              t.x,
                                              t.y,
                                              c.r,
                                              c.g,
                                              c.b,
                                              c.a};
        std::copy(vals, vals + kFloatsPerVertex, o);
    }
    GLenum usage = m.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The index buffer binding is stored in the vertex array, so the mesh's own array must be
    // bound before it. It stays bound afterwards and the callers unbind it.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // The storage is allocated anew each time, so an update may change the number of vertices and
    // indices.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
                 usage);
    m.indexCount = uint32_t(d.indices.size());
}

uint32_t GlRenderDevice::CreateMesh(const MeshData& data, bool dynamic) {
    Mesh m;
    m.dynamic = dynamic;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (unsigned a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        // GL records the buffer bound at this moment for each attribute, so the vertex buffer has
        // to be bound before the loop. The offsets come out as 0, 12, 24 and 32 bytes.
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += size_t(sizes[a]) * sizeof(float);
    }
    Upload(m, data);
    glBindVertexArray(0);
    // Meshes, textures and targets draw their ids from the same counter, so an id of one kind is
    // not also handed out for another.
    uint32_t id = ++mNext;
    mMeshes[id] = m;
    mStats.meshes = int(mMeshes.size());
    return id;
}

// An unknown id is ignored. The vertex array object stays the same, so the attribute layout set by
// CreateMesh still holds.
void GlRenderDevice::UpdateMesh(uint32_t mesh, const MeshData& data) {
    auto it = mMeshes.find(mesh);
    if (it == mMeshes.end()) return;
    Upload(it->second, data);
    glBindVertexArray(0);
}

void GlRenderDevice::DestroyMesh(uint32_t mesh) {
    auto it = mMeshes.find(mesh);
    if (it == mMeshes.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    mMeshes.erase(it);
    mStats.meshes = int(mMeshes.size());
}

// With null pixels the storage is allocated but its contents are undefined; CreateRenderTarget
// relies on this and draws into it later.
uint32_t GlRenderDevice::CreateTexture(const TextureDesc& desc, const uint8_t* rgba) {
    Texture t;
    t.desc = desc;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLenum wrap = desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrap));
    GLint mag = desc.filter ? GL_LINEAR : GL_NEAREST;
    // Magnifying never uses smaller levels, so mipmaps affect just the minifying filter. With both
    // flags set it blends between levels as well as between texels.
    GLint min = desc.mipmaps ? (desc.filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    if (desc.mipmaps && rgba) UploadMipmaps(desc.width, desc.height, rgba, false);
    uint32_t id = ++mNext;
    mTextures[id] = t;
    mStats.textures = int(mTextures.size());
    return id;
}

// The pixels must match the size given at creation, because the existing storage is overwritten
// and not resized. Null pixels or an unknown id leave the texture as it was.
void GlRenderDevice::UpdateTexture(uint32_t texture, const uint8_t* rgba) {
    auto it = mTextures.find(texture);
    if (it == mTextures.end() || !rgba) return;
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, it->second.desc.width, it->second.desc.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba);
    if (it->second.desc.mipmaps) UploadMipmaps(it->second.desc.width, it->second.desc.height, rgba, true);
}

// Makes each level from the one before until both sides are 1: a 4x4 image gives 2x2 as level 1
// and 1x1 as level 2. With replace the levels must already have storage, which the first upload
// gave them.
void GlRenderDevice::UploadMipmaps(int width, int height, const uint8_t* rgba, bool replace) {
    std::vector<uint8_t> level;
    const uint8_t* src = rgba;
    int w = width, h = height;
    for (int l = 1; w > 1 || h > 1; ++l) {
        int nw, nh;
        // The source may point into level itself. The new image is complete before the assignment
        // replaces the old one, and src is set again below because the old buffer is gone.
        level = HalveRgba(src, w, h, nw, nh);
        if (replace)
            glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, nw, nh, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        else
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        w = nw, h = nh;
        src = level.data();
    }
}

void GlRenderDevice::DestroyTexture(uint32_t texture) {
    auto it = mTextures.find(texture);
    if (it == mTextures.end()) return;
    glDeleteTextures(1, &it->second.id);
    mTextures.erase(it);
    mStats.textures = int(mTextures.size());
}

// The colour image is an ordinary entry in mTextures, so materials can sample it by id and it
// counts in the texture statistics. Depth is a renderbuffer, which cannot be sampled.
uint32_t GlRenderDevice::CreateRenderTarget(int width, int height) {
    Target t;
    t.width = width;
    t.height = height;
    t.texture = CreateTexture(TextureDesc{width, height, true, false, false}, nullptr);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTextures[t.texture].id, 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Some drivers refuse certain sizes or formats; everything made so far is released and 0 is
    // returned as the id of no target.
    if (!complete) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
        DestroyTexture(t.texture);
        return 0;
    }
    uint32_t id = ++mNext;
    mTargets[id] = t;
    mStats.targets = int(mTargets.size());
    return id;
}

uint32_t GlRenderDevice::RenderTargetTexture(uint32_t target) const {
    auto it = mTargets.find(target);
    return it == mTargets.end() ? 0 : it->second.texture;
}

// The colour texture goes too, so an id got from RenderTargetTexture is no longer valid after
// this.
void GlRenderDevice::DestroyRenderTarget(uint32_t target) {
    auto it = mTargets.find(target);
    if (it == mTargets.end()) return;
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteRenderbuffers(1, &it->second.depth);
    DestroyTexture(it->second.texture);
    mTargets.erase(it);
    mStats.targets = int(mTargets.size());
}

void GlRenderDevice::BeginFrame() {
    RenderDevice::BeginFrame();
    if (mFit.IsIdentity()) return;
    // The bars beside the fitted screen: nothing else ever draws there.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor and the colour mask, so state left by the last frame could
    // otherwise leave parts of the bars uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, mFit.drawableWidth, mFit.drawableHeight);
    glClearColor(0, 0, 0, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Keeps a copy of the pass, which the draws up to EndPass read for matrices, light and fog.
void GlRenderDevice::BeginPass(const PassDesc& pass) {
    mPass = pass;
    int w = mBackWidth, h = mBackHeight;
    unsigned fbo = 0;
    if (pass.target) {
        auto it = mTargets.find(pass.target);
        if (it == mTargets.end()) return;
        fbo = it->second.fbo;
        w = it->second.width;
        h = it->second.height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    int vx = pass.viewport[0], vy = pass.viewport[1], vw = pass.viewport[2], vh = pass.viewport[3];
    // A viewport without an area means the whole target.
    if (vw <= 0 || vh <= 0) vx = vy = 0, vw = w, vh = h;
    // Just the back buffer is fitted to the window; a render target keeps its own pixels.
    if (!fbo && !mFit.IsIdentity()) {
        int r[4];
        mFit.MapRect(vx, vy, vw, vh, r);
        vx = r[0], vy = r[1], vw = r[2], vh = r[3];
    }
    glViewport(vx, vy, vw, vh);
    ++mStats.passes;
    if (pass.clearColor || pass.clearDepth) {
        // glClear ignores the viewport; the scissor keeps a partial camera rect to itself.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        GLbitfield bits = 0;
        if (pass.clearColor) {
            glClearColor(pass.clear.r, pass.clear.g, pass.clear.b, pass.clear.a);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            // A depth clear does nothing while depth writes are off, as they may be after a
            // transparent draw. The remembered state is updated too, or ApplyState would skip a
            // change it needs.
            glDepthMask(GL_TRUE);
            mDepthWrite = 1;
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    mSkyPending = pass.sky;
    // No program has this pass's camera and light yet; each one receives them on its first use.
    mPassSet = 0;
    glActiveTexture(GL_TEXTURE0);
}

// Programs must be bound through here, since a direct glUseProgram would leave mBound wrong and a
// later bind would be skipped.
void GlRenderDevice::Use(unsigned program) {
    if (program == mBound) return;
    mBound = program;
    glUseProgram(program);
}

// Binds the variant, linking it on first use, and sends the pass's uniforms once per pass. Null
// means it could not be built, and Draw then leaves the item out.
const GlRenderDevice::StandardUniforms* GlRenderDevice::UseStandard(unsigned features) {
    auto& p = mStandard[features];
    std::string error;
    if (!p.id && (p.failed || !LinkStandard(features, error))) return nullptr;
    Use(p.id);
    // Each variant owns the bit of its index: features 5 tests bit 5, the value 32.
    if (mPassSet & (1u << features)) return &p.u;
    mPassSet |= 1u << features;
    glUniformMatrix4fv(p.u.view, 1, GL_FALSE, glm::value_ptr(mPass.view));
    glUniformMatrix4fv(p.u.projection, 1, GL_FALSE, glm::value_ptr(mPass.projection));
    if (features & shaders::kLit) {
        // The pass holds the direction the light travels; the shader gets the opposite one, from
        // the surface to the light.
        Vector3 toLight = -SafeNormalize(mPass.lightDirection);
        glUniform3fv(p.u.lightDirection, 1, glm::value_ptr(toLight));
        glUniform3f(p.u.lightColor, mPass.lightColor.r, mPass.lightColor.g, mPass.lightColor.b);
        glUniform3f(p.u.ambient, mPass.ambient.r, mPass.ambient.g, mPass.ambient.b);
    }
    // The range goes over as start and one over the length, sparing a division in the shader: fog
    // from 20 to 70 sends 20 and 0.02. The lower limit keeps equal ends from dividing by zero.
    if (features & shaders::kFogged)
        glUniform2f(p.u.fogRange, mPass.fogStart, 1.0f / std::max(mPass.fogEnd - mPass.fogStart, 0.001f));
    return &p.u;
}

// Compares each setting with the last one applied and calls GL on a difference only. Code
// elsewhere that touches these settings must update the members or set them to an impossible
// value, as DrawSky does.
void GlRenderDevice::ApplyState(const DrawItem& item) {
    int blend = int(item.blend);
    if (blend != mBlend) {
        mBlend = blend;
        switch (item.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up properly in a render target:
                // 0.5 drawn over 0.5 leaves 0.75, where the colour factors would leave 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Target alpha is kept, so glows do not alter the coverage; the multiply mode
                // below does the same.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Multiply:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
                break;
        }
    }
    int cull = int(item.cull);
    if (cull != mCull) {
        mCull = cull;
        if (item.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(item.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    if (int(item.depthTest) != mDepthTest) {
        mDepthTest = item.depthTest;
        if (item.depthTest) {
            glEnable(GL_DEPTH_TEST);
            // Equal depth passes, so a second layer on the very same surface still shows.
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (int(item.depthWrite) != mDepthWrite) {
        mDepthWrite = item.depthWrite;
        glDepthMask(item.depthWrite ? GL_TRUE : GL_FALSE);
    }
    if (item.depthBias != mBias) {
        mBias = item.depthBias;
        if (item.depthBias != 0) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // The sign is turned round because GL moves surfaces away for positive offsets; a
            // positive bias here brings them nearer, so a decal wins over the surface it lies on.
            glPolygonOffset(-item.depthBias, -item.depthBias);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
}

// A range count of 0 means up to the end of the mesh, and a range that runs past the end is cut.
// With 36 indices, a start of 30 and a count of 12 draws 6.
void GlRenderDevice::Draw(const DrawItem& item) {
    auto it = mMeshes.find(item.mesh);
    if (it == mMeshes.end()) return;
    const Mesh& m = it->second;
    uint32_t start = item.range.indexStart,
             count = item.range.indexCount ? item.range.indexCount : m.indexCount;
    if (start >= m.indexCount) return;
    count = std::min(count, m.indexCount - start);
    ApplyState(item);
    if (item.shader == ShaderKind::Water) {
        if (!UseWater(item)) return;
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(start) * sizeof(uint32_t)));
        // UseWater may leave unit 1 active, and the standard path binds its texture without
        // choosing a unit.
        glActiveTexture(GL_TEXTURE0);
        ++mStats.drawCalls;
        mStats.triangles += count / 3;
        return;
    }
    // An id that is no longer known leaves tex at 0, and the item is drawn with the untextured
    // variant.
    unsigned tex = 0;
    if (item.texture) {
        auto t = mTextures.find(item.texture);
        if (t != mTextures.end()) tex = t->second.id;
    }
    const bool fog = item.fog && mPass.fog;
    const StandardUniforms* program = UseStandard((tex ? shaders::kTextured : 0) | (item.lit ? shaders::kLit : 0) |
                                                  (fog ? shaders::kFogged : 0));
    if (!program) return;
    const StandardUniforms& u = *program;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (item.lit) {
        // The inverse transpose keeps normals at right angles to a surface that is scaled
        // unevenly: a model stretched by 2 along x has to shrink the normal's x by half.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
    }
    glUniform4f(u.color, item.color.r, item.color.g, item.color.b, item.color.a);
    if (fog) {
        // Fog must fade an item towards having no effect on what lies behind it. That is white
        // when multiplying and black when adding; using the fog colour there would tint the
        // background a second time.
        Color fc = item.blend == BlendMode::Multiply   ? Color(1, 1, 1)
                   : item.blend == BlendMode::Additive ? Color(0, 0, 0)
                                                       : mPass.fogColor;
        glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
    }
    if (tex) {
        glUniform4f(u.uvTransform, item.uvScale.x, item.uvScale.y, item.uvOffset.x, item.uvOffset.y);
        glBindTexture(GL_TEXTURE_2D, tex);
    }
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(start) * sizeof(uint32_t)));
    ++mStats.drawCalls;
    mStats.triangles += count / 3;
}

// Binds the water variant for this item and sets its uniforms; Draw then issues the triangles.
// False means the variant could not be built and nothing should be drawn.
bool GlRenderDevice::UseWater(const DrawItem& item) {
    const WaterLook& w = item.water;
    unsigned shore = 0;
    if (w.shoreTexture) {
        auto t = mTextures.find(w.shoreTexture);
        if (t != mTextures.end()) shore = t->second.id;
    }
    const bool fog = item.fog && mPass.fog;
    const unsigned variant = (shore ? 1 : 0) | (fog ? 2 : 0);
    auto& p = mWater[variant];
    std::string error;
    if (!p.id && (p.failed || !LinkWater(variant, error))) return false;
    const auto& u = p.u;
    Use(p.id);
    // Water bits follow the standard ones in the same mask. With 8 standard variants, water
    // variant 2 would have bit 10.
    const unsigned bit = 1u << (shaders::kStandardVariants + variant);
    if (!(mPassSet & bit)) {
        mPassSet |= bit;
        glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(mPass.view));
        glUniformMatrix4fv(u.projection, 1, GL_FALSE, glm::value_ptr(mPass.projection));
        glUniform3fv(u.camera, 1, glm::value_ptr(mPass.cameraPosition));
        Vector3 toLight = -SafeNormalize(mPass.lightDirection);
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(toLight));
        glUniform3f(u.lightColor, mPass.lightColor.r, mPass.lightColor.g, mPass.lightColor.b);
        glUniform3f(u.ambient, mPass.ambient.r, mPass.ambient.g, mPass.ambient.b);
        glUniform3f(u.sky, mPass.skyHorizon.r, mPass.skyHorizon.g, mPass.skyHorizon.b);
        glUniform2f(u.fogRange, mPass.fogStart, 1.0f / std::max(mPass.fogEnd - mPass.fogStart, 0.001f));
        glUniform3f(u.fogColor, mPass.fogColor.r, mPass.fogColor.g, mPass.fogColor.b);
        glUniform1f(u.time, mPass.time);
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniform4f(u.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform4f(u.deep, w.deep.r, w.deep.g, w.deep.b, w.deep.a);
    glUniform4f(u.shallow, w.shallow.r, w.shallow.g, w.shallow.b, w.shallow.a);
    glUniform4f(u.foam, w.foam.r, w.foam.g, w.foam.b, w.foam.a);
    // Waves are worked out per item, since each has its own look, but all in a pass share one time
    // and so move together.
    WaveSet waves = Waves(w, mPass.time);
    glUniform4fv(u.waveFrequency, 1, waves.frequency);
    glUniform4fv(u.waveSlope, 1, waves.slope);
    glUniform4fv(u.wavePhase, 1, waves.phase);
    // The range is kept above zero, so the shader can divide by it.
    glUniform3f(u.shoreParams, std::max(w.shoreRange, 0.01f), w.foamWidth, w.deepDistance);
    if (shore) {
        glUniform4f(u.shoreRect, w.shoreRect.x, w.shoreRect.y, w.shoreRect.z, w.shoreRect.w);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shore);
    }
    return true;
}

// Draws at most once per pass, as the first call clears the pending flag. Calling it after the
// opaque items lets the depth test drop sky pixels they already cover.
void GlRenderDevice::DrawSky() {
    if (!mSkyPending) return;
    mSkyPending = false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The direct GL calls above bypass ApplyState, so the remembered values are made invalid and
    // the next item sets its own state again.
    mDepthTest = mBlend = mCull = mDepthWrite = -1;
    mBias = -1;
    Use(mSkyProgram);
    // The inverse takes clip space positions back to the world, which gives the view direction at
    // each pixel.
    Matrix4 inv = glm::inverse(mPass.projection * mPass.view);
    glUniformMatrix4fv(su.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform4f(su.top, mPass.skyTop.r, mPass.skyTop.g, mPass.skyTop.b, 1);
    glUniform4f(su.horizon, mPass.skyHorizon.r, mPass.skyHorizon.g, mPass.skyHorizon.b, 1);
    glUniform4f(su.bottom, mPass.skyBottom.r, mPass.skyBottom.g, mPass.skyBottom.b, 1);
    glBindVertexArray(mEmptyVao);
    // No vertex buffer is attached, so the vertex shader has to place the three corners from the
    // vertex number alone.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws the sky for passes in which nobody asked for it earlier, then unbinds the vertex array so
// that later buffer binds cannot change a mesh.
void GlRenderDevice::EndPass() {
    DrawSky();
    glBindVertexArray(0);
}

// Reads from a target, or from the back buffer when target is 0. Rows come bottom first, as GL
// counts y upwards, with four bytes per pixel: 540x960 fills 2073600 bytes.
bool GlRenderDevice::ReadPixels(uint32_t target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    unsigned fbo = 0;
    if (target) {
        auto it = mTargets.find(target);
        if (it == mTargets.end()) return false;
        fbo = it->second.fbo;
    }
    if (w <= 0 || h <= 0) return false;
    // Errors left by earlier calls are cleared, so the check at the end speaks for this read
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // GL_BACK names a buffer of the window and is an error on a framebuffer object, which reads
    // its first colour attachment by default.
    if (!fbo) glReadBuffer(GL_BACK);
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
