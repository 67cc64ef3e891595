/*
 * Plays voices through OpenAL: a fixed pool of sources marked in busy_, where a voice number is an
 * index into the pool, and buffers shared by voices of the same clip. Start takes a free source
 * and Stop gives it back; calls with a voice that is out of range or not busy do nothing.
 * SetListener should come before Update in a frame, as partly positioned sounds are placed from
 * the stored listener position.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace ls {

namespace {
ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}
// Left-handed (z forward) to OpenAL's right-handed axes.
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio device refused a context";
        return nullptr;
    }
    std::unique_ptr<OpenALBackend> b(new OpenALBackend());
    b->device_ = device;
    b->context_ = context;
    b->sources_.resize(kSources);
    alGenSources(kSources, b->sources_.data());
    if (alGetError() != AL_NO_ERROR) {
        // No sources were generated, so the list is emptied to keep the destructor from deleting
        // them; b closes the context and device on return.
        b->sources_.clear();
        error = "the audio device has no sources";
        return nullptr;
    }
    b->busy_.assign(kSources, false);
    // Gain is full up to the reference distance, then falls: with a minimum distance of 1, a sound
    // 4 away plays at 1/4. Beyond the maximum distance it falls no further.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return b;
}

OpenALBackend::~OpenALBackend() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source.
    if (!sources_.empty()) {
        for (ALuint s : sources_) alSourceStop(s);
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(Ctx(context_));
    if (device_) alcCloseDevice(Dev(device_));
}

unsigned OpenALBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        // The map is keyed by address, so the weak pointer must confirm that the entry belongs to
        // this very clip.
        if (it->second.clip.lock() == clip) return it->second.id;
        alDeleteBuffers(1, &it->second.id);  // a freed clip's address, reused
        buffers_.erase(it);
    }
    // Buffers of clips nobody holds any more go when a new one comes.
    for (auto i = buffers_.begin(); i != buffers_.end();) {
        if (i->second.clip.expired()) {
            alDeleteBuffers(1, &i->second.id);
            i = buffers_.erase(i);
        } else {
            ++i;
        }
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->data.data(),
                 static_cast<ALsizei>(clip->data.size() * sizeof(int16_t)), clip->frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = {clip, id};
    return id;
}

void OpenALBackend::Apply(unsigned source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, p.gain);
    alSourcef(source, AL_PITCH, std::max(p.pitch, 0.01f));  // OpenAL takes no pitch of 0
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
    alSourcef(source, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    // A partly positioned sound sits between the listener and its object.
    ALfloat at[3];
    // Blend 0 puts the sound on the listener and 1 on the object: with the listener at x = 2, the
    // object at x = 10 and a blend of 0.25, it plays from x = 4.
    ToAl(listener_ + (p.position - listener_) * p.spatialBlend, at);
    alSourcefv(source, AL_POSITION, at);
}

int OpenALBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& p, double offset) {
    if (!clip || clip->data.empty() || clip->frequency <= 0) return -1;
    auto free = std::find(busy_.begin(), busy_.end(), false);
    // All 32 sources are in use; -1 leaves the voice without sound, while the caller's clock still
    // runs.
    if (free == busy_.end()) return -1;
    const int voice = static_cast<int>(free - busy_.begin());
    ALuint buffer = BufferFor(clip);
    if (!buffer) return -1;
    ALuint s = sources_[voice];
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    // Settings come before the play call, so the first samples already have the right gain and
    // place.
    Apply(s, p);
    alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    alSourcePlay(s);
    busy_[voice] = true;
    return voice;
}

void OpenALBackend::Update(int voice, const VoiceParams& p) {
    if (voice >= 0 && voice < kSources && busy_[voice]) Apply(sources_[voice], p);
}

void OpenALBackend::Seek(int voice, double offset) {
    if (voice >= 0 && voice < kSources && busy_[voice])
        alSourcef(sources_[voice], AL_SEC_OFFSET, static_cast<ALfloat>(offset));
}

void OpenALBackend::SetPaused(int voice, bool paused) {
    if (voice < 0 || voice >= kSources || !busy_[voice]) return;
    ALint state = 0;
    alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING)
        alSourcePause(sources_[voice]);
    else if (!paused && state == AL_PAUSED)  // one that ran out by itself must not start over
        alSourcePlay(sources_[voice]);
}

void OpenALBackend::Stop(int voice) {
    if (voice < 0 || voice >= kSources || !busy_[voice]) return;
    alSourceStop(sources_[voice]);
    // Detaches the buffer, so BufferFor can delete it once the clip is gone.
    alSourcei(sources_[voice], AL_BUFFER, 0);
    busy_[voice] = false;
}

void OpenALBackend::SetListener(const Vector3& position, const Quaternion& rotation, float gain) {
    listener_ = position;
    ALfloat at[3];
    ToAl(position, at);
    alListenerfv(AL_POSITION, at);
    ALfloat orientation[6];
    // OpenAL wants six numbers, the forward direction followed by up.
    ToAl(rotation * Vector3::forward(), orientation);
    ToAl(rotation * Vector3::up(), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, gain);
}

}  // namespace ls
