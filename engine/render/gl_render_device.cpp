#include "engine/render/gl_render_device.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/mipmaps.h"
#include "engine/render/shaders.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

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

unsigned Link(const char* vs, const char* fs, bool es, std::string& error) {
    unsigned v = Compile(GL_VERTEX_SHADER, shaders::ShaderSource(vs, es), error);
    if (!v) return 0;
    unsigned f = Compile(GL_FRAGMENT_SHADER, shaders::ShaderSource(fs, es), error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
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

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(bool es, std::string& error) {
    std::unique_ptr<GlRenderDevice> d(new GlRenderDevice());
    d->mEs = es;
    if (!d->Init(error)) return nullptr;
    return d;
}

bool GlRenderDevice::Init(std::string& error) {
    int version = epoxy_gl_version();
    if (version < 30 || (!mEs && version < 33)) {
        error = "OpenGL " + std::string(mEs ? "ES 3.0" : "3.3") + " is needed, the context has " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    mProgram = Link(shaders::kStandardVertex, shaders::kStandardFragment, mEs, error);
    if (!mProgram) return false;
    mSkyProgram = Link(shaders::kSkyVertex, shaders::kSkyFragment, mEs, error);
    if (!mSkyProgram) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(mProgram, n); };
    u = {loc("uModel"),   loc("uView"),  loc("uProjection"), loc("uNormalMatrix"),   loc("uUvTransform"),
         loc("uTexture"), loc("uColor"), loc("uLit"),        loc("uLightDirection"), loc("uLightColor"),
         loc("uAmbient"), loc("uFog"),   loc("uFogColor"),   loc("uFogRange"),       loc("uTextured")};
    mWaterProgram = Link(shaders::kWaterVertex, shaders::kWaterFragment, mEs, error);
    if (!mWaterProgram) return false;
    auto wloc = [&](const char* n) { return glGetUniformLocation(mWaterProgram, n); };
    wu = {wloc("uModel"),      wloc("uView"),       wloc("uProjection"),     wloc("uColor"),
          wloc("uDeep"),       wloc("uShallow"),    wloc("uFoam"),           wloc("uWave"),
          wloc("uCamera"),     wloc("uLightDirection"), wloc("uLightColor"), wloc("uAmbient"),
          wloc("uSky"),        wloc("uShored"),     wloc("uShore"),          wloc("uShoreRect"),
          wloc("uShoreParams"), wloc("uFog"),       wloc("uFogColor"),       wloc("uFogRange")};
    auto sloc = [&](const char* n) { return glGetUniformLocation(mSkyProgram, n); };
    su = {sloc("uInverseViewProjection"), sloc("uTop"), sloc("uHorizon"), sloc("uBottom")};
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

GlRenderDevice::~GlRenderDevice() {
    while (!mTargets.empty()) DestroyRenderTarget(mTargets.begin()->first);
    while (!mMeshes.empty()) DestroyMesh(mMeshes.begin()->first);
    while (!mTextures.empty()) DestroyTexture(mTextures.begin()->first);
    if (mWhite) glDeleteTextures(1, &mWhite);
    if (mEmptyVao) glDeleteVertexArrays(1, &mEmptyVao);
    if (mProgram) glDeleteProgram(mProgram);
    if (mSkyProgram) glDeleteProgram(mSkyProgram);
    if (mWaterProgram) glDeleteProgram(mWaterProgram);
}

std::string GlRenderDevice::Renderer() const {
    auto s = [](GLenum e) {
        const GLubyte* p = glGetString(e);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string("?");
    };
    return s(GL_RENDERER) + ", " + s(GL_VERSION);
}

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
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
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
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += size_t(sizes[a]) * sizeof(float);
    }
    Upload(m, data);
    glBindVertexArray(0);
    uint32_t id = ++mNext;
    mMeshes[id] = m;
    mStats.meshes = int(mMeshes.size());
    return id;
}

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
    GLint min = desc.mipmaps ? (desc.filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    if (desc.mipmaps && rgba) UploadMipmaps(desc.width, desc.height, rgba, false);
    uint32_t id = ++mNext;
    mTextures[id] = t;
    mStats.textures = int(mTextures.size());
    return id;
}

void GlRenderDevice::UpdateTexture(uint32_t texture, const uint8_t* rgba) {
    auto it = mTextures.find(texture);
    if (it == mTextures.end() || !rgba) return;
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, it->second.desc.width, it->second.desc.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba);
    if (it->second.desc.mipmaps) UploadMipmaps(it->second.desc.width, it->second.desc.height, rgba, true);
}

void GlRenderDevice::UploadMipmaps(int width, int height, const uint8_t* rgba, bool replace) {
    std::vector<uint8_t> level;
    const uint8_t* src = rgba;
    int w = width, h = height;
    for (int l = 1; w > 1 || h > 1; ++l) {
        int nw, nh;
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
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, mFit.drawableWidth, mFit.drawableHeight);
    glClearColor(0, 0, 0, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
}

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
    if (vw <= 0 || vh <= 0) vx = vy = 0, vw = w, vh = h;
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
            glDepthMask(GL_TRUE);
            mDepthWrite = 1;
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    mSkyPending = pass.sky;
    mWaterPassSet = false;
    glUseProgram(mProgram);
    glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(pass.view));
    glUniformMatrix4fv(u.projection, 1, GL_FALSE, glm::value_ptr(pass.projection));
    Vector3 toLight = -SafeNormalize(pass.lightDirection);
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(toLight));
    glUniform3f(u.lightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
    glUniform3f(u.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
    glUniform2f(u.fogRange, pass.fogStart, pass.fogEnd);
    glUniform1i(u.texture, 0);
    glActiveTexture(GL_TEXTURE0);
}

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
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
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
            glPolygonOffset(-item.depthBias, -item.depthBias);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
}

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
        UseWater(item);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(start) * sizeof(uint32_t)));
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(mProgram);
        ++mStats.drawCalls;
        mStats.triangles += count / 3;
        return;
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
    glUniform4f(u.uvTransform, item.uvScale.x, item.uvScale.y, item.uvOffset.x, item.uvOffset.y);
    glUniform4f(u.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1i(u.lit, item.lit ? 1 : 0);
    bool fog = item.fog && mPass.fog;
    glUniform1i(u.fog, fog ? 1 : 0);
    if (fog) {
        Color fc = item.blend == BlendMode::Multiply   ? Color(1, 1, 1)
                   : item.blend == BlendMode::Additive ? Color(0, 0, 0)
                                                       : mPass.fogColor;
        glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
    }
    unsigned tex = 0;
    if (item.texture) {
        auto t = mTextures.find(item.texture);
        if (t != mTextures.end()) tex = t->second.id;
    }
    glUniform1i(u.textured, tex ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : mWhite);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(start) * sizeof(uint32_t)));
    ++mStats.drawCalls;
    mStats.triangles += count / 3;
}

void GlRenderDevice::UseWater(const DrawItem& item) {
    glUseProgram(mWaterProgram);
    if (!mWaterPassSet) {
        mWaterPassSet = true;
        glUniformMatrix4fv(wu.view, 1, GL_FALSE, glm::value_ptr(mPass.view));
        glUniformMatrix4fv(wu.projection, 1, GL_FALSE, glm::value_ptr(mPass.projection));
        glUniform3fv(wu.camera, 1, glm::value_ptr(mPass.cameraPosition));
        Vector3 toLight = -SafeNormalize(mPass.lightDirection);
        glUniform3fv(wu.lightDirection, 1, glm::value_ptr(toLight));
        glUniform3f(wu.lightColor, mPass.lightColor.r, mPass.lightColor.g, mPass.lightColor.b);
        glUniform3f(wu.ambient, mPass.ambient.r, mPass.ambient.g, mPass.ambient.b);
        glUniform3f(wu.sky, mPass.skyHorizon.r, mPass.skyHorizon.g, mPass.skyHorizon.b);
        glUniform2f(wu.fogRange, mPass.fogStart, mPass.fogEnd);
        glUniform3f(wu.fogColor, mPass.fogColor.r, mPass.fogColor.g, mPass.fogColor.b);
        glUniform1i(wu.shore, 1);
    }
    const WaterLook& w = item.water;
    glUniformMatrix4fv(wu.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniform4f(wu.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform4f(wu.deep, w.deep.r, w.deep.g, w.deep.b, w.deep.a);
    glUniform4f(wu.shallow, w.shallow.r, w.shallow.g, w.shallow.b, w.shallow.a);
    glUniform4f(wu.foam, w.foam.r, w.foam.g, w.foam.b, w.foam.a);
    glUniform4f(wu.wave, w.waveHeight, w.waveLength, w.waveSpeed, mPass.time);
    glUniform3f(wu.shoreParams, std::max(w.shoreRange, 0.01f), w.foamWidth, w.deepDistance);
    glUniform4f(wu.shoreRect, w.shoreRect.x, w.shoreRect.y, w.shoreRect.z, w.shoreRect.w);
    glUniform1i(wu.fog, item.fog && mPass.fog ? 1 : 0);
    unsigned shore = 0;
    if (w.shoreTexture) {
        auto t = mTextures.find(w.shoreTexture);
        if (t != mTextures.end()) shore = t->second.id;
    }
    glUniform1i(wu.shored, shore ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shore ? shore : mWhite);
}

void GlRenderDevice::DrawSky() {
    if (!mSkyPending) return;
    mSkyPending = false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    mDepthTest = mBlend = mCull = mDepthWrite = -1;
    mBias = -1;
    glUseProgram(mSkyProgram);
    Matrix4 inv = glm::inverse(mPass.projection * mPass.view);
    glUniformMatrix4fv(su.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform4f(su.top, mPass.skyTop.r, mPass.skyTop.g, mPass.skyTop.b, 1);
    glUniform4f(su.horizon, mPass.skyHorizon.r, mPass.skyHorizon.g, mPass.skyHorizon.b, 1);
    glUniform4f(su.bottom, mPass.skyBottom.r, mPass.skyBottom.g, mPass.skyBottom.b, 1);
    glBindVertexArray(mEmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(mProgram);
}

void GlRenderDevice::EndPass() {
    DrawSky();
    glBindVertexArray(0);
}

bool GlRenderDevice::ReadPixels(uint32_t target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    unsigned fbo = 0;
    if (target) {
        auto it = mTargets.find(target);
        if (it == mTargets.end()) return false;
        fbo = it->second.fbo;
    }
    if (w <= 0 || h <= 0) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (!fbo) glReadBuffer(GL_BACK);
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
