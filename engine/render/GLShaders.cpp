/*
 * Holds the GLSL sources for meshes, the shadow map, the sky, world-space coloured geometry and
 * the 2D pass, and the function that compiles and links a vertex and fragment pair. Fog and wave
 * code is spliced in as string macros, so shaders that share an effect compute it identically. The
 * attribute locations are a contract with the code that sets up the vertex arrays, and each `out`
 * of a vertex shader must match an `in` of its fragment shader by name and type.
 */
#include "engine/render/GLShaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace ls::gl {

// Fog by distance from the camera: mode -1 off, 0 linear, 1 exponential, 2 exponential squared.
#define LS_FOG_GLSL                                                                                          \
    "uniform int uFogMode;\n"                                                                                \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform vec3 uFogParams; // density, start, end\n"                                                      \
    "vec3 applyFog(vec3 c, float dist) {\n"                                                                  \
    "    if (uFogMode < 0) return c;\n"                                                                      \
    "    float f;\n"                                                                                         \
    "    if (uFogMode == 0) f = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, " \
    "1.0);\n"                                                                                                \
    "    else if (uFogMode == 1) f = exp(-uFogParams.x * dist);\n"                                           \
    "    else { float d = uFogParams.x * dist; f = exp(-d * d); }\n"                                         \
    "    return mix(uFogColor, c, f);\n"                                                                     \
    "}\n"

// Water's surface: two crossing swells of height uWave.x and wavelength uWave.y moving at uWave.z units a
// second (uWave.w is the time). Gives the height and its slope along x and z.
#define LS_WAVE_GLSL                                                                    \
    "uniform int uWater;\n"                                                             \
    "uniform vec4 uWave;\n"                                                             \
    "float waveAt(vec2 p, float scale, float footprint, out vec2 slope) {\n"            \
    "    float len = max(uWave.y * scale, 0.01);\n"                                     \
    "    float k = 6.2831853 / len;\n"                                                  \
    "    float t = uWave.w * uWave.z * k;\n"                                            \
    "    vec2 d1 = vec2(0.857, 0.514), d2 = vec2(-0.573, 0.819);\n"                     \
    "    float a1 = dot(d1, p) * k + t, a2 = dot(d2, p) * k * 1.37 + t * 1.17;\n"       \
    "    float h = uWave.x * scale * (1.0 - smoothstep(0.08, 0.3, footprint / len));\n" \
    "    slope = h * (cos(a1) * k * d1 + 0.6 * cos(a2) * k * 1.37 * d2);\n"             \
    "    return h * (sin(a1) + 0.6 * sin(a2));\n"                                       \
    "}\n"

// Locations 0 to 3 and the matrix at 4 to 7 match the layout in ResourceCache::Upload. The swell
// is taken from the world position, so separate water meshes that meet at a point rise by the same
// amount there. Its footprint of 0 turns off the fade for distant waves, and the height peaks at
// 1.6 times uWave.x. For the normals, take (1, 1, 0) with x scaled by 2: the result is (0.5, 1,
// 0), still perpendicular to the surface direction (1, -1, 0), which has become (2, -1, 0). The
// 1e-12 guards against an axis scaled to zero.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
)" LS_WAVE_GLSL R"(
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    if (uWater != 0) {
        vec2 slope;
        world.y += waveAt(world.xz, 1.0, 0.0, slope);
    }
    vWorld = world.xyz;
    // Dividing by each axis's squared scale is the inverse transpose of a rotation-and-scale matrix, so
    // normals stay perpendicular under non-uniform scale without a matrix inverse per vertex.
    mat3 m = mat3(aModel);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-12)));
    vUV = aUV * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Multiplies material, texture and vertex colour, then applies light, water reflection and fog, in
// that order; fog leaves alpha alone. The arrays hold 8 lights, so uLightCount must not exceed 8,
// and directions must arrive at unit length because they are not normalised here. Point and spot
// lights fall off as (1 - r²)² with r the distance over the range: 0.5625 at half range, 0 at the
// end. A spot reaches full strength a fifth of the way from its edge cosine to 1. Waves start
// fading when a pixel spans 8% of their length and are gone at 30%.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w type: 0 spot, 1 directional, 2 point
uniform vec4 uLightDir[8];    // xyz direction the light shines, w range
uniform vec4 uLightColor[8];  // rgb colour x intensity, w cosine of the spot cone's half angle
uniform sampler2DShadow uShadowMap;
uniform int uShadowLight;    // the light the map belongs to, -1 without shadows
uniform int uShadowSoft;
uniform mat4 uShadowMatrix;  // world space to the map's [0, 1] texture and depth space
uniform vec2 uShadowTexel;   // x: one texel in map space, y: one texel in world units
uniform vec3 uSkyTop;        // what water mirrors at grazing angles
uniform vec3 uSkyHorizon;
)" LS_FOG_GLSL LS_WAVE_GLSL R"(
float sunShadow(vec3 n, vec3 l) {
    // Reading the map a texel or two off the surface, more on faces turned from the light, keeps lit
    // faces from shading themselves (acne) without a depth bias large enough to detach shadows.
    float slope = 1.0 - clamp(dot(n, l), 0.0, 1.0);
    vec3 p = (uShadowMatrix * vec4(vWorld + n * uShadowTexel.y * (0.7 + 1.5 * slope), 1.0)).xyz;
    if (p.z >= 1.0) return 1.0;
    vec2 edge = abs(p.xy * 2.0 - 1.0);
    // Shadows fade out toward the rim of the shadowed region rather than ending on a line.
    float fade = smoothstep(0.8, 1.0, max(edge.x, edge.y));
    if (fade >= 1.0) return 1.0;
    float z = p.z - 0.0002;
    float lit;
    if (uShadowSoft != 0) {
        // Nine bilinear comparisons 1.5 texels apart: a soft edge about four texels wide.
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel.x * 1.5, z));
        lit /= 9.0;
    } else {
        lit = texture(uShadowMap, vec3(p.xy, z));
    }
    return mix(lit, 1.0, fade);
}

void main() {
    vec4 albedo = uColor * texture(uTex, vUV) * vColor;
    vec3 c = albedo.rgb;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPos - vWorld);
    float fresnel = 0.0;
    if (uWater != 0) {
        // The swells' slope and a finer ripple tilt the level surface's normal; waves shorter than a few
        // pixels fade out instead of breaking into moire.
        float footprint = length(fwidth(vWorld.xz));
        vec2 s1, s2;
        waveAt(vWorld.xz, 1.0, footprint, s1);
        waveAt(vWorld.xz * 1.9 + vec2(13.0, 7.0), 0.23, footprint * 1.9, s2);
        vec2 slope = s1 + s2;
        n = normalize(vec3(-slope.x, 1.0, -slope.y));
        // Schlick's approximation for water (reflectance 0.02 head on).
        fresnel = 0.02 + 0.98 * pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 5.0);
    }
    if (uLit != 0) {
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            int type = int(uLightPos[i].w + 0.5);
            vec3 l;
            float att = 1.0;
            if (type == 1) {
                l = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float r = clamp(dist / max(uLightDir[i].w, 1e-4), 0.0, 1.0);
                att = (1.0 - r * r) * (1.0 - r * r);
                if (type == 0) {
                    float cosAngle = dot(-l, uLightDir[i].xyz);
                    float edge = uLightColor[i].w;
                    att *= smoothstep(edge, mix(edge, 1.0, 0.2), cosAngle);
                }
            }
            if (i == uShadowLight) att *= sunShadow(n, l);
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * att;
        }
        c *= light;
    }
    float alpha = albedo.a;
    if (uWater != 0) {
        vec3 r = reflect(-toEye, n);
        vec3 sky = mix(uSkyHorizon, uSkyTop, pow(clamp(r.y, 0.0, 1.0), 0.6));
        c = mix(c, sky, fresnel);
        for (int i = 0; i < uLightCount; ++i)
            if (int(uLightPos[i].w + 0.5) == 1) {
                float glint = pow(max(dot(r, -uLightDir[i].xyz), 0.0), 180.0);
                c += uLightColor[i].rgb * glint * (i == uShadowLight ? sunShadow(n, -uLightDir[i].xyz) : 1.0);
            }
        alpha = mix(albedo.a, 1.0, fresnel);
    }
    fragColor = vec4(applyFog(c, distance(vWorld, uCameraPos)), alpha);
}
)";

// Uses the position and matrix locations of the mesh shader, so the same vertex arrays and
// instance buffer can draw into the shadow map.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

// Has no colour output: the depth test writes the depth by itself.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle covering the screen, made from the vertex number without a vertex buffer: vertices
// 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), and the parts outside are clipped. The core
// profile still wants a vertex array bound. Depth comes out as 1, the far plane, so a depth test
// against a buffer cleared to 1 must accept equal values.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is the difference between the pixel's unprojected far and near points. A textured
// sky is read as a longitude and latitude map: +z is the middle column, +x lies at u = 0.75 and
// the horizon at v = 0.5, with uTop as the tint. Otherwise the exponents below 1 make the gradient
// change fastest near the horizon: at a height of 0.1 it is already a quarter of the way to uTop.
// A uSun.w above 1 drops the glow along with the disc. Taking the maximum with the sky keeps the
// disc from darkening a brighter background.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;  // of the camera's rotation only
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform int uTextured;
uniform sampler2D uTex;
uniform vec3 uSunDir;  // toward the sun
uniform vec4 uSun;     // rgb colour, w cosine of the disc's radius (above 1: no disc)
uniform float uStars;  // brightness of the stars, 0 by day

float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

// Sparse points fixed on the sky: one star in a few hundred cells of a grid over the view directions,
// each at its own place in its cell and of its own brightness, fading into the horizon's haze.
float stars(vec3 dir) {
    vec3 p = dir * 260.0;
    vec3 cell = floor(p);
    float h = hash(cell);
    if (h < 0.982) return 0.0;
    vec3 at = vec3(hash(cell + 1.3), hash(cell + 2.7), hash(cell + 5.1)) * 0.5 + 0.25;
    float d = length(fract(p) - at);
    return smoothstep(0.3, 0.05, d) * (0.35 + 0.65 * (h - 0.982) / 0.018) * smoothstep(0.02, 0.2, dir.y);
}

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 c;
    if (uTextured != 0) {
        float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
        float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
        c = (texture(uTex, vec2(u, v)) * uTop).rgb;
    } else {
        float t = dir.y;
        c = t >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(t, 0.6)) : mix(uHorizon.rgb, uBottom.rgb, pow(-t, 0.4));
    }
    if (uStars > 0.0) c += vec3(0.9, 0.93, 1.0) * stars(dir) * uStars;
    if (uSun.w <= 1.0) {
        float a = dot(dir, uSunDir);
        // A glow about the sun, then the disc with an edge a pixel or two soft.
        float glow = pow(max(a, 0.0), 900.0) * 0.5 + pow(max(a, 0.0), 24.0) * 0.1;
        c += uSun.rgb * glow;
        float edge = max(fwidth(a), 1e-5);
        c = mix(c, max(uSun.rgb, c), smoothstep(uSun.w - edge, uSun.w + edge, a));
    }
    fragColor = vec4(c, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. Locations 1 and 2 carry uv
// and colour here, not normal and uv as for meshes, so this needs a vertex array of its own.
const char* const kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Unlit. Fog blends the colour and leaves alpha as it was, so transparent edges keep their shape.
// As an example of the linear mode, a start of 10 and an end of 50 leave half of the colour at a
// distance of 30.
const char* const kColorFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uCameraPos;
)" LS_FOG_GLSL R"(
void main() {
    vec4 c = uColor * vColor * texture(uTex, vUV);
    fragColor = vec4(applyFog(c.rgb, distance(vWorld, uCameraPos)), c.a);
}
)";

// Maps pixels with y growing downwards to clip space with y growing upwards. On an 800 x 600
// screen (0, 0) goes to (-1, 1), (400, 300) to (0, 0) and (800, 600) to (1, -1).
const char* const kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The colour is not multiplied by alpha here; the blend function set in ScreenPass::Draw does
// that.
const char* const kScreenFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";

#undef LS_FOG_GLSL
#undef LS_WAVE_GLSL

namespace {
// Returns 0 with the driver's log in `error` when compilation fails, having deleted the shader. On
// success `error` is left untouched.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the terminating zero and may be 0 when there is no log; at
        // least one zeroed char keeps log.data() a valid string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// The caller owns the returned program and deletes it. 0 means failure, with the stage or the link
// step named in `error`.
unsigned BuildProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // The vertex stage did compile, so it has to be freed on this way out.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A deleted shader lives on while it is attached, so both go away together with the program,
    // on success and on a failed link alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    // Stages that compile alone can still fail together, for instance when an input of the
    // fragment shader has no matching output.
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace ls::gl
