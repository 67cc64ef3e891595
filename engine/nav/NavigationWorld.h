#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshBaker.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace ls {

class World;
class NavMeshAgent;
struct NavMeshHit;
class NavMeshPath;

// The navigation mesh of the running scene and the crowd that moves its agents.
//
// When a scene's objects exist (before Awake) the mesh is baked from every collider marked
// navigationStatic, with the settings under the scene settings key "navigation". A scene without such
// colliders has no mesh: its agents stay where they are. Agents step after the Update hooks, routines and
// delayed calls of each frame, by the scaled frame time.
//
// The crowd that steers the agents is sized at load for the scene settings key "crowd":
// {"maxAgents": 64, "maxAgentRadius": 1.0}, so a wave of creatures does not rebuild it mid-play. Its
// neighbour grid is made for the largest agent it holds: an agent larger than any before rebuilds it once.
class NavigationWorld final : public Subsystem {
public:
    // How far from a destination its mesh point may lie.
    static constexpr float kDestinationReach = 256.0f;

    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;

    // The navigation of the current world, or null.
    static NavigationWorld* Get();

    // Bakes from the navigation-static colliders of the live objects; false (and no mesh) when nothing
    // is walkable.
    bool BakeFromScene(const NavMeshBuildSettings& settings);
    // Bakes from triangles given directly (scenes built in code, tests).
    bool Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings);
    // Drops the mesh; agents stay where they are.
    void Clear();
    // When set, bakes are kept here and a bake of the same triangles and settings is read back instead
    // of baked again.
    std::string cacheFolder;
    // When set, a folder of bakes made ahead (the shipped scenes'), looked in first and never written.
    // Files are named by fingerprint, so one made from other geometry or settings is never taken.
    std::string bakedFolder;

    bool hasMesh() const;
    const NavMeshBuildSettings& settings() const { return settings_; }
    const NavMeshBakeStats& lastBake() const { return lastBake_; }
    // The fingerprint of the last mesh asked for, when a folder was set; else 0.
    uint64_t lastFingerprint() const { return lastFingerprint_; }
    int agentCount() const { return static_cast<int>(agents_.size()); }
    // Agents the crowd holds before it must be rebuilt larger, and the agent radius it is made for.
    int crowdCapacity() const { return crowdCapacity_; }
    float crowdAgentRadius() const { return crowdRadius_; }
    // How many times a crowd was made since the world began (each rebuild re-places every agent).
    int crowdBuilds() const { return crowdBuilds_; }

    // The nearest point on the mesh within `maxDistance` of `point`.
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) const;
    bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) const;

    // Subsystem.
    void SceneCreated(const Json& settings) override;
    void AfterUpdate() override;

    // For agents and for benchmarks measuring against the raw library.
    dtNavMesh* detourMesh() const { return mesh_.get(); }
    dtCrowd* crowd() const { return crowd_; }
    dtNavMeshQuery* query() const { return query_; }
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    // Finds the point of the mesh nearest to `p`, searching wider boxes up to `maxReach` away.
    bool Nearest(const Vector3& p, float maxReach, Vector3& out, unsigned& ref) const;
    // Adds the agent to the crowd at its object's position, if that is close to the mesh.
    void Place(NavMeshAgent* agent);
    void Remove(NavMeshAgent* agent);

private:
    bool Install(NavMeshPtr mesh);
    // The bake of `fingerprint` in `folder`, or null; a file there that cannot be used is said in one
    // line.
    NavMeshPtr ReadBake(const std::string& folder, uint64_t fingerprint, const char* fallback);
    void RebuildCrowd(int capacity);
    void ReadCrowdSettings(const Json& settings);
    float LargestAgentRadius() const;

    World& world_;
    NavMeshBuildSettings settings_;
    NavMeshBakeStats lastBake_;
    uint64_t lastFingerprint_ = 0;
    NavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    int crowdCapacity_ = 0;
    float crowdRadius_ = 0;
    int crowdBuilds_ = 0;
    // From the scene settings.
    int crowdMaxAgents_ = 0;
    float crowdMaxRadius_ = 0;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace ls
