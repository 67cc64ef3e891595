/*
 * Turns the global render settings into JSON and back through one visitor, so a name listed there
 * works for writing, applying and resetting alike. A snapshot written during static initialization
 * serves as the defaults, and resetting applies that snapshot. Applying changes just the keys it
 * is given, so callers wanting a clean start reset first.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/WorldReset.h"

namespace ls {

namespace {
// Visits every setting by name; one list serves reading, writing and resetting.
template <class V>
void Visit(V&& v) {
    v("skybox", RenderSettings::skybox);
    v("skyTopColor", RenderSettings::skyTopColor);
    v("skyHorizonColor", RenderSettings::skyHorizonColor);
    v("skyBottomColor", RenderSettings::skyBottomColor);
    v("sunSize", RenderSettings::sunSize);
    v("starBrightness", RenderSettings::starBrightness);
    v("ambientLight", RenderSettings::ambientLight);
    v("ambientIntensity", RenderSettings::ambientIntensity);
    v("fog", RenderSettings::fog);
    v("fogColor", RenderSettings::fogColor);
    v("fogMode", RenderSettings::fogMode);
    v("fogDensity", RenderSettings::fogDensity);
    v("fogStartDistance", RenderSettings::fogStartDistance);
    v("fogEndDistance", RenderSettings::fogEndDistance);
}

Json& Defaults() {
    // Taken once, before any scene changed them.
    static Json d = RenderSettings::Write();
    return d;
}
// Forces the snapshot during static initialization, after the inline settings have their declared
// values; a first call from Reset would otherwise capture whatever had been set by then.
const bool defaultsTaken = (Defaults(), true);
}  // namespace

Json RenderSettings::Write() {
    Json out = Json::object();
    WriteContext ctx;
    Visit([&](const char* name, auto& value) {
        out[name] = FieldCodec<std::remove_reference_t<decltype(value)>>::Write(value, ctx);
    });
    return out;
}

bool RenderSettings::Apply(const Json& render, std::string& error) {
    if (!render.is_object()) {
        error = "render: expected an object";
        return false;
    }
    // Keys are read one at a time, and those before a failing key keep their new values.
    for (auto it = render.begin(); it != render.end(); ++it) {
        bool found = false, ok = true;
        ReadContext ctx;
        Visit([&](const char* name, auto& value) {
            // Visit cannot stop early, so later names are skipped once one matches.
            if (found || it.key() != name) return;
            found = true;
            ok = FieldCodec<std::remove_reference_t<decltype(value)>>::Read(it.value(), value, ctx);
        });
        if (!found) {
            error = "render: unknown setting \"" + it.key() + "\"";
            return false;
        }
        if (!ok) {
            error = "render: " + it.key() + ": " + ctx.error;
            return false;
        }
    }
    return true;
}

void RenderSettings::Reset() {
    std::string ignored;
    skybox.reset();
    Apply(Defaults(), ignored);
}

namespace {
const bool kReset = RegisterWorldReset(&RenderSettings::Reset);
}  // namespace

}  // namespace ls
