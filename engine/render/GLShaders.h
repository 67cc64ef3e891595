#pragma once
#include <string>

namespace ls::gl {

// Most lights one surface takes into account; the nearest point and spot lights win when there are more.
constexpr int kMaxLights = 8;

// GLSL 3.30 core sources of the backend's programs.
extern const char* const kMeshVertex;    // lit and unlit meshes, one model matrix per instance
extern const char* const kMeshFragment;  // material colour x texture x vertex colour, lights, fog
extern const char* const kShadowVertex;  // depth of shadow casters from the sun
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;    // one triangle over the viewport
extern const char* const kSkyFragment;  // gradient or equirectangular texture along the view ray
extern const char* const kColorVertex;  // world-space coloured vertices: line ribbons, particle quads
extern const char* const kColorFragment;
extern const char* const kScreenVertex;  // 2D pass in pixels, top-left origin
extern const char* const kScreenFragment;

// Compiles and links a program; 0 with `error` set (the driver's log) when it does not build.
unsigned BuildProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace ls::gl
