/*
 * Turns a scene's static colliders into a Detour mesh, moves agents over it with a Detour crowd
 * and answers position and path queries. SceneCreated reads the crowd settings, then gathers
 * triangles for Bake, which takes a mesh from a folder or from the baker and hands it to Install.
 * Install replaces mesh, query and crowd together, since the last two point into the mesh;
 * RebuildCrowd replaces the crowd alone. Agents are plain pointers added by Register and dropped
 * by Unregister, and crowdIndex_ is an agent's slot in the present crowd, or -1 outside it.
 */
#include "engine/nav/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/physics/Collider.h"

namespace ls {

// Detour can be built with 64-bit refs. Nearest hands refs out as unsigned, so such a build must
// stop here rather than cut them short.
static_assert(std::is_same_v<dtPolyRef, unsigned>, "polygon refs are kept as unsigned outside Detour");

namespace {
constexpr int kQueryNodes = 4096;
constexpr int kInitialCrowd = 64;
// Bounds the scene setting only: RebuildCrowd may go past it when more agents register.
constexpr int kMaxCrowd = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr float kPlacementReach = 2.0f;

// Runs during static initialization, so the subsystem is known before any World asks for it.
const bool kRegistered = RegisterSubsystem(
    {"navigation", 200, [](World& w) { return std::unique_ptr<Subsystem>(new NavigationWorld(w)); }});

// Every solid navigation-static collider of the active objects, as world-space triangles. Colliders are
// read from their fields and transforms: at scene creation none has woken yet.
void GatherSceneGeometry(World& world, NavMeshSource& out) {
    for (const auto& go : world.objects()) {
        if (go->isPendingDestroy() || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if (auto* col = dynamic_cast<const Collider*>(c.get());
                col && col->navigationStatic && col->enabled() && !col->isTrigger)
                col->AppendWorldTriangles(out.vertices, out.indices);
    }
}

// Avoidance settings by quality, low to high: more sampled velocities, finer refinement.
void SetAvoidanceQualities(dtCrowd& crowd) {
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        // Each slot starts as a copy of slot 0. The first pass has already changed slot 0 by then,
        // which does no harm because the same four fields are set again for each slot.
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}
}  // namespace

NavigationWorld::NavigationWorld(World& world) : world_(world) {}

NavigationWorld::~NavigationWorld() {
    // An agent may outlive this world, so its way back is cut here. Crowd and query go next, while
    // the mesh they point into still exists; mesh_ is released after this body.
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->registered_ = false;
        a->nav_ = nullptr;
    }
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

NavigationWorld* NavigationWorld::Get() {
    World* w = World::TryGet();
    return w ? w->GetSubsystem<NavigationWorld>() : nullptr;
}

void NavigationWorld::ReadCrowdSettings(const Json& settings) {
    // Back to the defaults first, so that values from an earlier scene do not carry over.
    crowdMaxAgents_ = kInitialCrowd;
    crowdMaxRadius_ = 0;
    auto it = settings.find("crowd");
    if (it == settings.end()) return;
    if (!it->is_object()) {
        Debug::LogError("crowd: expected an object; using the defaults");
        return;
    }
    for (auto k = it->begin(); k != it->end(); ++k) {
        const Json& v = *k;
        if (k.key() == "maxAgents") {
            // Read as 64 bits before the range check: 4294967297 would become 1 as a 32-bit int
            // and pass.
            if (v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= kMaxCrowd)
                crowdMaxAgents_ = v.get<int>();
            else
                Debug::LogError("crowd.maxAgents: expected a whole number from 1 to " +
                                std::to_string(kMaxCrowd) + "; using " + std::to_string(kInitialCrowd));
        } else if (k.key() == "maxAgentRadius") {
            if (v.is_number() && std::isfinite(v.get<float>()) && v.get<float>() > 0 && v.get<float>() <= 100)
                crowdMaxRadius_ = v.get<float>();
            else
                Debug::LogError("crowd.maxAgentRadius: expected a length above 0 and up to 100; ignored");
        } else {
            Debug::LogError("crowd." + k.key() + ": unknown setting; ignored");
        }
    }
}

float NavigationWorld::LargestAgentRadius() const {
    // Used as the crowd's radius, so it is kept above zero. Each agent counts for at most 100, the
    // same cap that Place and AfterUpdate apply before they compare.
    float r = std::max({settings_.agentRadius, crowdMaxRadius_, 0.1f});
    for (const NavMeshAgent* a : agents_)
        if (std::isfinite(a->radius)) r = std::max(r, std::min(a->radius, 100.0f));
    return r;
}

void NavigationWorld::SceneCreated(const Json& settings) {
    // Must come before the bake: Install sizes the crowd from these values.
    ReadCrowdSettings(settings);
    const Json none;
    auto it = settings.find("navigation");
    BakeFromScene(NavMeshBuildSettings::FromJson(it != settings.end() ? *it : none));
}

bool NavigationWorld::BakeFromScene(const NavMeshBuildSettings& settings) {
    NavMeshSource source;
    GatherSceneGeometry(world_, source);
    return Bake(source, settings);
}

bool NavigationWorld::Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    settings_ = settings;
    // Sanitized before the fingerprint is taken, so the file name stands for the settings the
    // baker really uses.
    settings_.Sanitize();
    lastBake_ = {};
    lastFingerprint_ = 0;
    // No triangles means no mesh. Install still runs, to drop the mesh and crowd of the scene
    // before.
    if (source.indices.empty()) return Install(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const bool cached = !bakedFolder.empty() || !cacheFolder.empty();
    const uint64_t fingerprint = cached ? NavMeshCache::Fingerprint(source, settings_) : 0;
    lastFingerprint_ = fingerprint;
    NavMeshPtr mesh;
    // The ready-made folder is tried first, then the cache, and only then is the mesh baked. A
    // mesh found in either folder returns early, so it is never written to the cache again.
    if (!bakedFolder.empty()) mesh = ReadBake(bakedFolder, fingerprint, "; looking further");
    if (!mesh && !cacheFolder.empty()) mesh = ReadBake(cacheFolder, fingerprint, "; baking again");
    if (mesh) {
        // Detour's non-const getTile is private, hence the cast to reach the const one. Tile slots
        // can be empty, so a header is checked before it is counted.
        for (int i = 0; i < mesh->getMaxTiles(); ++i)
            if (const dtMeshTile* t = static_cast<const dtNavMesh&>(*mesh).getTile(i); t && t->header) {
                ++lastBake_.tilesBuilt;
                lastBake_.polygons += t->header->polyCount;
            }
        lastBake_.fromCache = true;
        lastBake_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return Install(std::move(mesh));
    }
    mesh = NavMeshBaker::Bake(source, settings_, &lastBake_);
    if (mesh && !cacheFolder.empty()) {
        std::string err;
        // A failed save is only logged: the mesh is good for this run and is installed anyway.
        if (!NavMeshCache::Save(*mesh, fingerprint, NavMeshCache::PathFor(cacheFolder, fingerprint), err))
            Debug::LogError(err);
    }
    return Install(std::move(mesh));
}

NavMeshPtr NavigationWorld::ReadBake(const std::string& folder, uint64_t fingerprint, const char* fallback) {
    const std::string path = NavMeshCache::PathFor(folder, fingerprint);
    std::error_code ec;
    // A missing file is the normal first-run case and stays silent; only a file that exists but
    // fails to load is logged. With `ec` a file system error counts as missing instead of
    // throwing.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    std::string err;
    NavMeshPtr mesh = NavMeshCache::Load(path, fingerprint, err);
    if (!mesh) Debug::Log(err + fallback);
    return mesh;
}

void NavigationWorld::Clear() {
    Install(nullptr);
}

bool NavigationWorld::hasMesh() const {
    return mesh_ != nullptr;
}

bool NavigationWorld::Install(NavMeshPtr mesh) {
    // The old crowd refers to the old mesh: free both before the new one goes in.
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    crowdCapacity_ = 0;
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    mesh_ = std::move(mesh);
    if (!mesh_) {
        // Without a mesh no crowd step will update these again, so an old path must not look
        // current.
        for (NavMeshAgent* a : agents_) {
            a->pathReady_ = false;
            a->remaining_ = 0;
        }
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        Debug::LogError("Could not set up navigation mesh queries");
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
        // A mesh that cannot be queried is dropped as well, so hasMesh() is true only when the
        // query works.
        mesh_.reset();
        return false;
    }
    // crowdMaxAgents_ is still 0 when Bake is called without SceneCreated having run.
    RebuildCrowd(crowdMaxAgents_ > 0 ? crowdMaxAgents_ : kInitialCrowd);
    return true;
}

void NavigationWorld::RebuildCrowd(int capacity) {
    // At least twice the registered agents, so placing them all cannot fill the new crowd: with 40
    // agents a request for 64 becomes 80.
    capacity = std::max(capacity, static_cast<int>(agents_.size()) * 2);
    // The indices are slots of the crowd freed next and mean nothing in the new one.
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    const float radius = LargestAgentRadius();
    if (!crowd_ || !crowd_->init(capacity, radius, mesh_.get())) {
        Debug::LogError("Could not set up a navigation crowd of " + std::to_string(capacity) + " agents");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        crowdCapacity_ = 0;
        return;
    }
    crowdCapacity_ = capacity;
    crowdRadius_ = radius;
    ++crowdBuilds_;
    SetAvoidanceQualities(*crowd_);
    // A new crowd starts empty and knows no destinations, so each agent is placed again and those
    // that had a target ask for it anew. crowdRadius_ is set before this loop because Place
    // compares against it; otherwise Place would call back into here.
    for (NavMeshAgent* a : agents_) {
        Place(a);
        if (a->crowdIndex_ >= 0 && a->hasDestination_) a->RequestTarget(true);
    }
}

void NavigationWorld::Register(NavMeshAgent* agent) {
    if (agent->registered_) return;
    agent->registered_ = true;
    agent->nav_ = this;
    // Listed before it is placed: Place may rebuild the crowd, and the rebuild places just the
    // agents in this list.
    agents_.push_back(agent);
    Place(agent);
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
    if (!agent->registered_) return;
    Remove(agent);
    agent->registered_ = false;
    agent->nav_ = nullptr;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

bool NavigationWorld::Nearest(const Vector3& p, float maxReach, Vector3& out, unsigned& ref) const {
    if (!query_ || !p.isFinite()) return false;
    dtQueryFilter filter;
    // Small boxes first: most points lie on or just above the mesh, and large boxes visit many tiles.
    for (float h = 1.0f;; h *= 4.0f) {
        // A reach of 256 tries 1, 4, 16, 64 and 256; a reach of 2 tries 1 and then 2. The last box
        // is cut to maxReach, and a miss there ends the search.
        h = std::min(h, maxReach);
        const float ext[3] = {h, 2.0f * h, h};
        dtPolyRef r = 0;
        float nearest[3];
        // Detour reports success even when the box holds no polygon, so the ref must be checked
        // too.
        if (dtStatusSucceed(query_->findNearestPoly(&p.x, ext, &filter, &r, nearest)) && r) {
            ref = r;
            out = {nearest[0], nearest[1], nearest[2]};
            return true;
        }
        if (h >= maxReach) return false;
    }
}

void NavigationWorld::Place(NavMeshAgent* a) {
    a->written_ = a->transform()->position();
    if (!crowd_) return;
    // The cap of 100 matches LargestAgentRadius. With a radius of 150 the crowd is made for 100,
    // and an uncapped test here would find 150 > 100 after each rebuild and never settle.
    if (std::isfinite(a->radius) && std::min(a->radius, 100.0f) > crowdRadius_) {
        // The neighbour grid is made for the largest agent: a larger one makes it again, with everyone.
        RebuildCrowd(crowdCapacity_);
        return;
    }
    Vector3 on;
    unsigned ref = 0;
    // Tall agents may search further: a height of 3 gives a reach of 3, while a height of 1 still
    // gets 2.
    if (!Nearest(a->written_, std::max(kPlacementReach, a->height), on, ref)) {
        if (!a->warnedOffMesh_)
            Debug::Log(a->gameObject()->name() + ": NavMeshAgent is not close enough to the navigation mesh");
        // Said once, until the agent has been placed again.
        a->warnedOffMesh_ = true;
        return;
    }
    dtCrowdAgentParams params;
    a->FillParams(params);
    int idx = crowd_->addAgent(&on.x, &params);
    if (idx < 0) {
        // Full: a larger crowd takes every agent, this one included.
        RebuildCrowd(crowdCapacity_ * 2);
        return;
    }
    a->crowdIndex_ = idx;
    a->warnedOffMesh_ = false;
}

void NavigationWorld::Remove(NavMeshAgent* a) {
    if (crowd_ && a->crowdIndex_ >= 0) crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
}

void NavigationWorld::AfterUpdate() {
    if (!crowd_) return;
    const float dt = Time::deltaTime;
    // Written this way round so that a paused game (0) and a NaN step both skip the crowd.
    if (!(dt > 0)) return;
    // An agent grown past the crowd's size since it was placed makes the crowd again.
    for (const NavMeshAgent* a : agents_)
        if (std::isfinite(a->radius) && std::min(a->radius, 100.0f) > crowdRadius_) {
            // One rebuild measures all agents, so the loop can stop after it. The rebuild may fail
            // and leave no crowd.
            RebuildCrowd(crowdCapacity_);
            if (!crowd_) return;
            break;
        }
    // Three separate passes: all agents get BeforeStep before the crowd moves, and AfterStep only
    // once it has moved all of them.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->BeforeStep();
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) a->AfterStep(dt);
}

// ---------------------------------------------------------------------------------------------------------
// Queries

bool NavigationWorld::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) const {
    // Cleared first, so a failed query does not leave an earlier hit behind.
    hit = NavMeshHit{};
    if (!query_ || !point.isFinite() || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, 1e6f);
    const float ext[3] = {reach, reach, reach};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) return false;
    const Vector3 p{nearest[0], nearest[1], nearest[2]};
    const float d = Vector3::Distance(point, p);
    // The search box reaches further at its corners than along its axes: for a maxDistance of 1 a
    // corner lies about 1.73 away, so the true distance is checked here.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavigationWorld::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) const {
    path.ClearCorners();
    Vector3 s, t;
    unsigned sref = 0, tref = 0;
    // The start must lie near the mesh, but the target may be far off it and is then moved to the
    // mesh point found for it.
    if (!Nearest(source, kPlacementReach, s, sref) || !Nearest(target, kDestinationReach, t, tref))
        return false;
    dtQueryFilter filter;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = query_->findPath(sref, tref, &s.x, &t.x, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // A path cut off at kMaxPathPolys is not flagged as partial by Detour, but its last polygon is
    // then not the target's.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != tref;
    Vector3 end = t;
    // The target is out of reach, so the path ends at the point of the last reached polygon
    // closest to it.
    if (partial) query_->closestPointOnPoly(polys[npolys - 1], &t.x, &end.x, nullptr);
    float corners[kMaxCorners * 3];
    int ncorners = 0;
    if (dtStatusFailed(query_->findStraightPath(&s.x, &end.x, polys, npolys, corners, nullptr, nullptr,
                                                &ncorners, kMaxCorners)))
        return false;
    path.corners.resize(ncorners);
    for (int i = 0; i < ncorners; ++i)
        path.corners[i] = {corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]};
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Static queries

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    hit = NavMeshHit{};
    NavigationWorld* nav = NavigationWorld::Get();
    // Fails the same way with no current world as with an empty area mask; the hit is already
    // cleared.
    if (!nav || areaMask == 0) return false;
    return nav->SamplePosition(sourcePosition, hit, maxDistance);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    path.ClearCorners();
    NavigationWorld* nav = NavigationWorld::Get();
    if (!nav || areaMask == 0) return false;
    return nav->CalculatePath(sourcePosition, targetPosition, path);
}

}  // namespace ls
