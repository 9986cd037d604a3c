#pragma once

#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

/// A growable byte buffer. Owns its bytes; empty means size 0 and null data.
class PLENKO_API VectorData : public Ref {
public:
    /// Empty; count 1, owned by the caller.
    VectorData();
    /// Frees the bytes.
    ~VectorData() override;

    /// Appends a copy of length bytes (length >= 0; bytes may be null when
    /// length is 0). Earlier pointers from getData() become invalid.
    void push(char* bytes, int length);
    /// The bytes held, or null when empty. Not zero-terminated.
    char* getData() const;
    /// The number of bytes held.
    int getSize() const;
    /// Frees the bytes: size 0, data null.
    void clear();

private:
    int size;
    char* data;
};

} // namespace plenko
