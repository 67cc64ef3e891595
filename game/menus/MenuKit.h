#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ls {

class AudioClip;
class Behaviour;
class Text;

// Small steps every menu screen takes: show or hide an object, set a text, play the click, refresh the ad
// manager's internet flag.
namespace menu {

void Show(const Ref<GameObject>& go, bool shown);
void SetText(const Ref<Text>& text, const std::string& value);
// The click sound once at full volume on the screen's audio source; nothing without clip or source.
void PlayClick(Behaviour& screen, const std::shared_ptr<AudioClip>& clip);
// The ad manager's internet flag from the platform's reachability (skipped without a manager).
void RefreshInternet();
// Interstitial and rewarded ads through the kept ad manager, skipped without one.
void ShowInterstitial();
void RequestInterstitial();
void RequestRewarded();
// Saves the holder's progress record; a failure logs one line and keeps the values in memory.
void SaveProgress(const char* what);
// a + b without overflow: the sum stops at the int range's ends.
int SaturatingAdd(int a, int b);

}  // namespace menu
}  // namespace ls
