/*
 * Keeps lists of the live on-screen axes and buttons and answers reads by merging them with the
 * device state from Input. Controls join the lists in their constructors and leave them in their
 * destructors. What a control writes goes into pending fields, and Latch moves it into the fields
 * that reads use, so a read sees the state of the last latch. Among axes the value of largest
 * magnitude wins; a button or key reads true as soon as one source says so.
 */
#include "engine/input/CnInputManager.h"

#include <algorithm>
#include <cmath>

namespace ls {

namespace {
// A function-local static is built on first use, so a control constructed during static
// initialisation already finds a list to join. The pointers are not owned; a control's destructor
// takes its own out.
std::vector<VirtualAxis*>& Axes() {
    static std::vector<VirtualAxis*> v;
    return v;
}
std::vector<VirtualButton*>& Buttons() {
    static std::vector<VirtualButton*> v;
    return v;
}
// Null and pointers already listed are ignored, so one removal is enough however often a control
// was registered.
template <class T>
void AddOnce(std::vector<T*>& v, T* p) {
    if (p && std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void RemoveFrom(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

VirtualAxis::VirtualAxis(std::string name, bool delta) : name_(std::move(name)), delta_(delta) {
    CnInputManager::RegisterVirtualAxis(this);
}
VirtualAxis::~VirtualAxis() {
    CnInputManager::UnregisterVirtualAxis(this);
}

VirtualButton::VirtualButton(std::string name) : name_(std::move(name)) {
    CnInputManager::RegisterVirtualButton(this);
}
// Also takes the key's name, but lookups by name skip a button whose key is set, so it answers to
// its key code alone.
VirtualButton::VirtualButton(KeyCode key) : name_(KeyCodeName(key)), key_(key) {
    CnInputManager::RegisterVirtualButton(this);
}
VirtualButton::~VirtualButton() {
    CnInputManager::UnregisterVirtualButton(this);
}

void VirtualButton::Press() {
    // Only the change from up to down counts as a press. pressed_ stays set through a later
    // Release, which is how Latch learns of a tap that began and ended between two latches.
    if (!pendingHeld_) pressed_ = true;
    pendingHeld_ = true;
}

void VirtualButton::Release() {
    if (pendingHeld_) released_ = true;
    pendingHeld_ = false;
}

void CnInputManager::RegisterVirtualAxis(VirtualAxis* a) {
    AddOnce(Axes(), a);
}
void CnInputManager::UnregisterVirtualAxis(VirtualAxis* a) {
    RemoveFrom(Axes(), a);
}
void CnInputManager::RegisterVirtualButton(VirtualButton* b) {
    AddOnce(Buttons(), b);
}
void CnInputManager::UnregisterVirtualButton(VirtualButton* b) {
    RemoveFrom(Buttons(), b);
}

bool CnInputManager::AxisExists(std::string_view name) {
    if (Input::AxisIndex(name) >= 0) return true;
    for (const VirtualAxis* a : Axes())
        if (a->name_ == name) return true;
    return false;
}

bool CnInputManager::ButtonExists(std::string_view name) {
    if (Input::ButtonIndex(name) >= 0) return true;
    // A button bound to a key does not count here, even if its name matches.
    for (const VirtualButton* b : Buttons())
        if (b->key_ == KeyCode::None && b->name_ == name) return true;
    return false;
}

void CnInputManager::Latch() {
    for (VirtualAxis* a : Axes()) {
        a->value_ = a->pending_;
        // Delta axes start again from 0: Add(2) and Add(3) read as 5 for one frame, then 0. Other
        // axes keep pending_, so a stick held still goes on reading its last value.
        if (a->delta_) a->pending_ = 0;
    }
    for (VirtualButton* b : Buttons()) {
        const bool was = b->held_;
        b->held_ = b->pendingHeld_;
        // A tap between two latches leaves was and held_ both false but pressed_ true, so down_
        // and up_ are both set for this frame. pressed_ is cleared below, so the next latch reads
        // neither.
        const bool blip = !was && !b->held_ && b->pressed_;
        b->down_ = (b->held_ && !was) || blip;
        b->up_ = (!b->held_ && was) || blip;
        b->pressed_ = b->released_ = false;
    }
}

float CnInputManager::Axis(std::string_view name, bool raw) {
    float v = 0;
    // The index is tested first because Input logs an error for a name it does not know, and a
    // name may belong to on-screen controls alone.
    if (Input::AxisIndex(name) >= 0) v = raw ? Input::GetAxisRaw(name) : Input::GetAxis(name);
    // Magnitudes are compared but the signed value is kept: -0.8 beats 0.5. On a tie the device's
    // value stays.
    for (const VirtualAxis* a : Axes())
        if (a->name_ == name && std::fabs(a->value_) > std::fabs(v)) v = a->value_;
    return v;
}

float CnInputManager::GetAxis(std::string_view name) {
    return Axis(name, false);
}
float CnInputManager::GetAxisRaw(std::string_view name) {
    return Axis(name, true);
}

namespace {
template <class Pick>
bool AnyNamed(std::string_view name, Pick pick) {
    for (const VirtualButton* b : Buttons())
        if (b->key() == KeyCode::None && b->name() == name && pick(*b)) return true;
    return false;
}
template <class Pick>
bool AnyKeyed(KeyCode k, Pick pick) {
    // None is refused because buttons made by name carry it as their key and would otherwise all
    // match.
    for (const VirtualButton* b : Buttons())
        if (b->key() == k && k != KeyCode::None && pick(*b)) return true;
    return false;
}
}  // namespace

float CnInputManager::GetVirtualAxis(std::string_view name) {
    // An unknown name reads as 0 and logs nothing, since Input is not asked.
    float v = 0;
    for (const VirtualAxis* a : Axes())
        if (a->name_ == name && std::fabs(a->value_) > std::fabs(v)) v = a->value_;
    return v;
}
bool CnInputManager::GetVirtualButton(std::string_view name) {
    return AnyNamed(name, [](const VirtualButton& b) { return b.GetButton(); });
}
bool CnInputManager::GetVirtualButtonDown(std::string_view name) {
    return AnyNamed(name, [](const VirtualButton& b) { return b.GetButtonDown(); });
}

bool CnInputManager::GetButton(std::string_view name) {
    return (Input::ButtonIndex(name) >= 0 && Input::GetButton(name)) ||
           AnyNamed(name, [](const VirtualButton& b) { return b.GetButton(); });
}
bool CnInputManager::GetButtonDown(std::string_view name) {
    // Edges are merged source by source: a second source going down while the first still holds
    // the button reads as down again.
    return (Input::ButtonIndex(name) >= 0 && Input::GetButtonDown(name)) ||
           AnyNamed(name, [](const VirtualButton& b) { return b.GetButtonDown(); });
}
bool CnInputManager::GetButtonUp(std::string_view name) {
    return (Input::ButtonIndex(name) >= 0 && Input::GetButtonUp(name)) ||
           AnyNamed(name, [](const VirtualButton& b) { return b.GetButtonUp(); });
}
bool CnInputManager::GetKey(KeyCode key) {
    return Input::GetKey(key) || AnyKeyed(key, [](const VirtualButton& b) { return b.GetButton(); });
}
bool CnInputManager::GetKeyDown(KeyCode key) {
    return Input::GetKeyDown(key) || AnyKeyed(key, [](const VirtualButton& b) { return b.GetButtonDown(); });
}
bool CnInputManager::GetKeyUp(KeyCode key) {
    return Input::GetKeyUp(key) || AnyKeyed(key, [](const VirtualButton& b) { return b.GetButtonUp(); });
}

}  // namespace ls
