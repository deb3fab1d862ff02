#pragma once
// The FBX kit: the small set of scene queries the FBX importer asks of a model-file library, so
// that the importer never sees the library itself. One kit object serves one load: Import reads
// the file, the queries walk what it holds, and destroying the kit frees everything of the load.
//
// Nodes are named by integer ids the kit hands out (the root first); -1 is no node. Matrices
// are in the engine's convention (Matrix4: row by row, column vectors, translation in the last
// column); the importer turns them into the kit's element order where a palette needs it.
// Times are seconds, KitTimeInfinite naming the node's own, unanimated values.

#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

inline constexpr double KitTimeInfinite = std::numeric_limits<double>::infinity();
inline constexpr int32_t KitAttributeMesh = 4;

enum class KitUvMapping : int32_t
{
    None = 0,
    ByControlPoint = 1,
    ByPolygonVertex = 2,
    Other = 3,
};

// Up, front and coordinate axes with signs, as the file states them (up: 0 x, 1 y, 2 z).
struct KitAxisSystem
{
    int32_t Up = 1, UpSign = 1;
    int32_t Front = 2, FrontSign = 1;
    int32_t Coord = 0, CoordSign = 1;
    bool operator==(const KitAxisSystem&) const = default;
};

struct KitNormal
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    bool operator==(const KitNormal&) const = default;
};

struct KitCluster
{
    std::vector<int32_t> ControlPoints;
    std::vector<double> Weights;
    Matrix4 ReferenceBind; // the mesh's global transform at binding
    Matrix4 LinkBind;      // the bone's global transform at binding
    int32_t LinkNode = -1;
};

struct KitDiffuseSources
{
    int32_t LayeredTextureCount = 0;
    std::vector<std::string> FileTextureNames; // the file names as stored, first one first
};

struct KitTimeSpan
{
    double Start = 0.0;
    double Stop = 0.0;
};

enum class KitChannel : int32_t
{
    Translation = 0,
    Rotation = 1,
    Scaling = 2,
};

class FbxKit
{
public:
    virtual ~FbxKit() = default;

    // Set-up and import (the manager, I/O settings, scene and importer of one load). False when
    // the file cannot be opened or parsed; nothing else may then be asked.
    virtual bool Import(const std::string& path) = 0;

    // Global settings.
    virtual double UnitScaleFactor() = 0;
    virtual void ConvertToMetres() = 0;
    virtual KitAxisSystem AxisSystem() = 0;
    virtual int32_t TimeMode() = 0;

    // Node tree.
    virtual int32_t RootNode() = 0;
    virtual int32_t ChildCount(int32_t node) = 0;
    virtual int32_t Child(int32_t node, int32_t i) = 0;
    virtual std::string NodeName(int32_t node) = 0;
    // The node attribute's type (KitAttributeMesh for a mesh), -1 without one.
    virtual int32_t AttributeType(int32_t node) = 0;

    // Mesh geometry of a node with a mesh attribute.
    virtual void Triangulate(int32_t node) = 0;
    virtual std::vector<Vec3> ControlPoints(int32_t node) = 0;
    virtual int32_t NormalLayerCount(int32_t node) = 0;
    virtual void GenerateNormals(int32_t node) = 0;
    virtual std::vector<KitNormal> PolygonVertexNormals(int32_t node) = 0;
    // Control-point numbers of every polygon corner in order (a triangle list once triangulated).
    virtual std::vector<int32_t> PolygonVertices(int32_t node) = 0;
    virtual bool HasUvLayer(int32_t node) = 0;
    virtual KitUvMapping UvMapping(int32_t node) = 0;
    virtual std::vector<Vec2> UvDirectArray(int32_t node) = 0;
    virtual std::vector<int32_t> UvIndexArray(int32_t node) = 0;
    virtual int32_t SkinCount(int32_t node) = 0;
    virtual int32_t BlendShapeCount(int32_t node) = 0;
    virtual std::vector<KitCluster> Clusters(int32_t node, int32_t skin) = 0;

    // Transforms at a time.
    virtual Matrix4 LocalTransform(int32_t node, double time) = 0;
    virtual Matrix4 GlobalTransform(int32_t node, double time) = 0;

    // Materials.
    virtual bool HasMaterial(int32_t node) = 0;
    virtual KitDiffuseSources DiffuseSources(int32_t node) = 0;

    // Animation.
    virtual int32_t AnimStackCount() = 0;
    virtual std::string AnimStackName() = 0;
    // Source objects of the first stack's first layer; -1 when there is no layer.
    virtual int32_t AnimLayerSourceCount() = 0;
    virtual bool TakeTimeSpan(const std::string& stackName, KitTimeSpan& span) = 0;
    virtual int32_t PoseCount() = 0;
    // Key frames of one curve (channel, axis 0 x / 1 y / 2 z) on the first layer, as frame
    // numbers at the kit's default 30 frames per second; empty without a curve.
    virtual std::vector<int32_t> CurveKeyFrames(int32_t node, KitChannel channel, int32_t axis) = 0;
};

// The kit over the Assimp library.
std::unique_ptr<FbxKit> CreateFbxKit();

// Transform arithmetic the kit's users share (the kit's own rules, whatever library is below).
// Euler angles are degrees in the kit's XYZ order: x applied first, then y, then z.
Vec3 KitTranslation(const Matrix4& m);
Vec3 KitScale(const Matrix4& m);
// Kit quaternion order: x, y, z, w.
void KitQuaternion(const Matrix4& m, float out[4]);
// T x R(euler) x S.
Matrix4 KitCompose(const Vec3& translation, const Vec3& eulerDegrees, const Vec3& scale);
// True when each of the three axes is 0, 1 or 2, all different, each sign 1 or -1.
bool KitAxesValid(const KitAxisSystem& axes);
// The signed axis permutation carrying coordinates of one axis system into another: each axis
// of the source goes onto the target's axis of the same role (right, up, front). The identity
// when either system is not valid.
Matrix4 KitAxisConversion(const KitAxisSystem& from, const KitAxisSystem& to);
// Frames of a time in a frame rate, rounded to the nearest frame.
int32_t KitTimeToFrame(double seconds, double framesPerSecond);

} // namespace platform
