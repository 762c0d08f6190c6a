#pragma once
// Big pixel buffers handed from pictures let go to the next decode: a fresh
// one is zero-filled and its pages faulted in one by one, though the
// decoder writes every byte anyway.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::PixelBuffers {

// Buffers smaller than this come and go through the heap as usual.
inline constexpr size_t kSmallest = 1u << 20;
// What is kept waiting for a decode at most: one 1080p picture, so that
// peak memory grows by no more than that.
inline constexpr size_t kMaxKept = 1;
inline constexpr size_t kMaxKeptBytes = 8u << 20;

// `size` bytes for the caller to write every one of: a kept buffer large
// enough (by at most a quarter more), its old bytes left as they are, else
// a new zeroed one.
std::vector<uint8_t> Take(size_t size);
// Keeps a big buffer for a later Take while there is room; frees it otherwise.
// Safe from any thread.
void Give(std::vector<uint8_t>&& buffer);
size_t KeptBytes();
// Whether Take(size) would hand out a kept buffer of this capacity.
constexpr bool Suits(size_t capacity, size_t size) {
    return size >= kSmallest && capacity >= size && capacity <= size + size / 4;
}
// The capacity of the kept buffer Take(size) would hand out; 0 when none fits.
size_t Fits(size_t size);
// A kept buffer is memory no picture shows: its owner (the picture cache)
// counts it within its budget and sets how many bytes may wait at most
// (never more than kMaxKeptBytes). The buffers that no longer fit are
// returned, for the caller to free off the frame.
std::vector<std::vector<uint8_t>> SetRoom(size_t bytes);
size_t Room();
// Frees what is kept; the room is kMaxKeptBytes again.
void Clear();

}  // namespace engine::PixelBuffers
