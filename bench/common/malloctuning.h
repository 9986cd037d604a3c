#pragma once

/// Keeps glibc from handing heap blocks back to the kernel and taking them
/// again every frame (Mesa allocates and frees 64 KiB blocks around texture
/// changes): raises the trim threshold to 256 MiB and the top pad to 16 MiB.
/// Every frame program calls it, unless given "--glibc-defaults", so the
/// engine, the floor and the peer run under the same allocator settings.
void tuneMalloc(bool keepDefaults);
