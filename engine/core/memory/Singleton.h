#pragma once
// A process-wide object made on first use. Instance() keeps returning the same pointer until
// DestroyInstance(); a construction that throws prints why and returns null, so the next call
// tries again.

#include <cstdio>
#include <exception>

template <typename T>
class Singleton
{
public:
    virtual ~Singleton() = default;

    static T* Instance()
    {
        if (InstancePtr)
            return InstancePtr;
        try
        {
            InstancePtr = new T();
        }
        catch (const std::exception& error)
        {
            std::printf("Singleton instantiation error!\n%s\n", error.what());
            return nullptr;
        }
        return InstancePtr;
    }

    // Deletes the instance, so that a later Instance() builds a fresh one.
    static void DestroyInstance()
    {
        T* instance = InstancePtr;
        InstancePtr = nullptr;
        delete instance;
    }

    static bool HasInstance() { return InstancePtr != nullptr; }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* InstancePtr = nullptr;
};
