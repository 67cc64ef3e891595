#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace ls {

// The OpenAL Soft device: a fixed set of sources, one buffer per clip in use, the listener on the active
// AudioListener. Our axes are left-handed with z forward; OpenAL's are right-handed, so z flips on the way.
class OpenALBackend final : public AudioBackend {
public:
    static constexpr int kSources = 32;

    // Opens the default device; null with `error` set when there is none.
    static std::unique_ptr<OpenALBackend> Open(std::string& error);
    ~OpenALBackend() override;

    const char* name() const override { return "openal"; }
    int Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& p, double offset) override;
    void Update(int voice, const VoiceParams& p) override;
    void Seek(int voice, double offset) override;
    void SetPaused(int voice, bool paused) override;
    void Stop(int voice) override;
    void SetListener(const Vector3& position, const Quaternion& rotation, float gain) override;

private:
    OpenALBackend() = default;
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void Apply(unsigned source, const VoiceParams& p);

    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned id = 0;
    };
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::vector<unsigned> sources_;
    std::vector<bool> busy_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    Vector3 listener_;
};

}  // namespace ls
