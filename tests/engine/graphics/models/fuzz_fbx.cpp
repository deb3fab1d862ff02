// libFuzzer entry point for the FBX import. Each input is read twice: as a file of its own, and
// spliced into a small valid animated model, so the mutations reach deep into the parser and
// every import path. An accepted model must hold consistent meshes and bone data.

#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/models/FbxImport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// A quad skinned to one bone and moved by one curve. In PolygonVertexIndex a negative entry ends a
// polygon and stands for its bitwise complement, so 0,1,-3 is the triangle 0,1,2. The cluster
// weights only vertices 0 and 2, which leaves two without a bone. The Connections tie the objects
// together by id, so an id changed above must be changed there as well.
const char* const kBase = R"(; FBX 7.4.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7400
}
GlobalSettings:  {
	Properties70:  {
		P: "TimeMode", "enum", "", "",6
	}
}
Objects:  {
	Geometry: 10, "Geometry::Quad", "Mesh" {
		Vertices: *12 {
			a: 0,0,0,1,0,0,1,1,0,0,1,0
		}
		PolygonVertexIndex: *6 {
			a: 0,1,-3,0,2,-4
		}
		LayerElementUV: 0 {
			MappingInformationType: "ByPolygonVertex"
			ReferenceInformationType: "IndexToDirect"
			UV: *8 {
				a: 0,0,1,0,1,1,0,1
			}
			UVIndex: *6 {
				a: 0,1,2,0,2,3
			}
		}
		Layer: 0 {
			LayerElement:  {
				Type: "LayerElementUV"
				TypedIndex: 0
			}
		}
	}
	Model: 20, "Model::Quad", "Mesh" {
		Properties70:  {
			P: "Lcl Translation", "Lcl Translation", "", "A",0,1,0
		}
	}
	Model: 21, "Model::Bone", "LimbNode" {
	}
	Deformer: 30, "Deformer::Skin", "Skin" {
	}
	Deformer: 31, "SubDeformer::Cluster Bone", "Cluster" {
		Indexes: *2 {
			a: 0,2
		}
		Weights: *2 {
			a: 1,0.5
		}
		Transform: *16 {
			a: 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1
		}
		TransformLink: *16 {
			a: 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1
		}
	}
	AnimationStack: 40, "AnimStack::Take", "" {
		Properties70:  {
			P: "LocalStop", "KTime", "Time", "",15395386000
		}
	}
	AnimationLayer: 41, "AnimLayer::Base", "" {
	}
	AnimationCurveNode: 42, "AnimCurveNode::T", "" {
	}
	AnimationCurve: 43, "AnimCurve::", "" {
		KeyTime: *2 {
			a: 0,15395386000
		}
		KeyValueFloat: *2 {
			a: 0,2
		}
	}
}
Connections:  {
	C: "OO",20,0
	C: "OO",10,20
	C: "OO",21,0
	C: "OO",30,10
	C: "OO",31,30
	C: "OO",21,31
	C: "OO",41,40
	C: "OO",42,41
	C: "OP",42,20, "Lcl Translation"
	C: "OP",43,42, "d|X"
}
)";

// Moves the whole process into a fresh temporary directory, on which the relative paths in
// ImportBytes depend.
struct Workspace
{
    Workspace()
    {
        // A writable array, because mkdtemp puts the final name in place of the X characters.
        char pattern[] = "/tmp/qw_fuzz_fbx_XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        std::filesystem::create_directories(std::filesystem::path(pattern) / "Assets" / "Models");
        std::filesystem::current_path(pattern);
    }
    Animation3DSystem Animations;
};

void ImportBytes(Workspace& workspace, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream("Assets/Models/input.fbx", std::ios::binary | std::ios::trunc) << bytes;
    ModelData model;
    if (LoadFbxModel("Assets\\Models\\input.fbx", model))
    {
        for (const MeshData& mesh : model.Meshes)
        {
            const size_t vertices = mesh.Positions.size();
            if (!MeshIndicesValid(mesh) || mesh.UVs.size() != vertices || mesh.Normals.size() != vertices)
                std::abort();
            // Empty bone indices mean an unskinned mesh; otherwise each vertex needs four indices
            // and four weights.
            if (!mesh.BoneIndices.empty() &&
                (mesh.BoneIndices.size() != vertices * 4 || mesh.BoneWeights.size() != vertices * 4))
                std::abort();
            for (int32_t bone : mesh.BoneIndices)
                if (bone < 0 || bone >= 256)
                    std::abort();
        }
    }
    // Runs for refused inputs too, so each import starts from a cleared animation system.
    workspace.Animations.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first call only, so one process uses one directory.
    static Workspace workspace;
    const std::string input(reinterpret_cast<const char*>(data), size);
    ImportBytes(workspace, input);
    const std::string base = kBase;
    // The first byte picks where the input goes in and the second how many base characters it
    // replaces. Bytes 2 and 70 give 2 * 131 = 262 and 70 % 64 = 6, so the base resumes at 268. An
    // empty input leaves the base whole.
    const size_t at = size > 0 ? (size_t(data[0]) * 131u) % base.size() : base.size() / 2;
    const size_t cut = size > 1 ? size_t(data[1]) % 64u : 0;
    // The min keeps substr from throwing when the cut runs past the end of the base.
    ImportBytes(workspace, base.substr(0, at) + input + base.substr(std::min(base.size(), at + cut)));
    return 0;
}
