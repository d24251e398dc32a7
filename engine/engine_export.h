#pragma once
// Symbol visibility of the engine library's public interface.

#define VV_ENGINE_EXPORT __attribute__((visibility("default")))
