#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace ls {

class AudioClip;
class AudioListener;
class AudioSource;

enum class AudioBackendKind { Auto, Null, OpenAL };

// One start of a clip, as the null backend (and every backend) records it.
struct AudioPlayRecord {
    std::string clip;    // the clip's asset path, or its name when made in code
    std::string source;  // the playing object's name
    float volume = 1;    // the source's volume times the one-shot scale
    float pitch = 1;
    float time = 0;      // game time
    float realtime = 0;  // Time::realtimeSinceStartup
    bool oneShot = false;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0;
    Vector3 position;
};

// Keeps the clock of every playing sound and mirrors it to the device, if any. Sounds advance in real time
// scaled by their source's pitch at the end of each frame; a sound started during a frame starts counting
// in the next. The OpenAL device is opened for runs with a window; headless runs, and runs where no device
// opens, use the null backend, which plays nothing. Both keep the same clocks and the same play log.
class AudioSystem final : public Subsystem {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr size_t kPlayLogLimit = 4096;  // oldest records go first

    explicit AudioSystem(bool headless);
    ~AudioSystem() override;

    // The current world's service, or null when no world exists.
    static AudioSystem* Get();
    // The backend of worlds made from now on. Auto: OpenAL unless headless (then null); the environment
    // variable LONGSHOT_AUDIO=openal|null overrides Auto.
    static void SetPreferredBackend(AudioBackendKind kind);

    const char* backendName() const;
    bool hasDevice() const { return device_ != nullptr; }
    const std::vector<AudioPlayRecord>& playLog() const { return log_; }
    void ClearPlayLog() { log_.clear(); }
    int activeVoiceCount() const;

    void EndFrame() override;

    // For AudioSource and AudioListener.
    int StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                   bool oneShot);
    void StopVoices(const AudioSource& source);
    void StopVoice(int slot);
    void PauseVoices(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    double VoiceTime(int slot) const;
    void SeekVoice(int slot, double seconds);
    void AddListener(AudioListener* l);
    void RemoveListener(AudioListener* l);

private:
    struct Voice {
        bool active = false;
        Ref<AudioSource> source;
        const AudioSource* owner = nullptr;  // identity, for lookups without resolving the handle
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // seconds into the clip
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;
        bool fresh = true;  // started this frame
        int device = -1;
        uint64_t order = 0;
    };
    int FreeSlot();
    VoiceParams ParamsOf(const Voice& v, const AudioSource& s) const;
    void Release(Voice& v);

    std::unique_ptr<AudioBackend> device_;
    std::array<Voice, kMaxVoices> voices_;
    uint64_t started_ = 0;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioPlayRecord> log_;
    bool paused_ = false;
};

}  // namespace ls
