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
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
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
)" LS_FOG_GLSL R"(
void main() {
    vec4 albedo = uColor * texture(uTex, vUV) * vColor;
    vec3 c = albedo.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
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
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * att;
        }
        c *= light;
    }
    fragColor = vec4(applyFog(c, distance(vWorld, uCameraPos)), albedo.a);
}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;  // of the camera's rotation only
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform int uTextured;
uniform sampler2D uTex;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    if (uTextured != 0) {
        float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
        float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
        fragColor = vec4((texture(uTex, vec2(u, v)) * uTop).rgb, 1.0);
        return;
    }
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(t, 0.6)) : mix(uHorizon.rgb, uBottom.rgb, pow(-t, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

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

const char* const kScreenFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";

#undef LS_FOG_GLSL

namespace {
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned BuildProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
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
