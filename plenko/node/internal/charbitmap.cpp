#include "plenko/node/internal/charbitmap.h"

#include <GL/gl.h>

#include <cstddef>

#include "plenko/render/internal/texturedquad.h"

namespace plenko {

CharBitMap::CharBitMap() : data(nullptr), width(0), height(0), dataSize(0), charCode(0), textureID(0), texelWidth(0)
{
}

CharBitMap::~CharBitMap()
{
    delete[] data;
}

void CharBitMap::setGreyBitmap(const unsigned char* grey, int columns, int rows, int pitch, const Color3B& color)
{
    if (columns < 0 || rows < 0 || (columns > 0 && rows > 0 && !grey))
        columns = rows = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
    unsigned char* texels = new unsigned char[bytes];
    const std::ptrdiff_t stride = pitch < 0 ? -static_cast<std::ptrdiff_t>(pitch) : pitch;
    for (int i = 0; i < rows; ++i) {
        // Source row i counts from the glyph's top; with a negative pitch
        // the memory holds the bottom row first.
        const int stored = pitch < 0 ? rows - 1 - i : i;
        const unsigned char* source = grey + stored * stride;
        unsigned char* target = texels + static_cast<std::size_t>(rows - 1 - i) * rowBytes;
        for (int j = 0; j < columns; ++j) {
            target[j * 4 + 0] = color.r;
            target[j * 4 + 1] = color.g;
            target[j * 4 + 2] = color.b;
            target[j * 4 + 3] = source[j];
        }
    }
    delete[] data;
    data = texels;
    width = columns;
    texelWidth = columns;
    height = rows;
    dataSize = static_cast<int>(bytes);
}

void CharBitMap::setTexelColor(const Color3B& color)
{
    const std::size_t texels = static_cast<std::size_t>(texelWidth) * static_cast<std::size_t>(height);
    for (std::size_t k = 0; k < texels; ++k) {
        data[k * 4 + 0] = color.r;
        data[k * 4 + 1] = color.g;
        data[k * 4 + 2] = color.b;
    }
}

void CharBitMap::uploadTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    textureID = name;
    glBindTexture(GL_TEXTURE_2D, textureID);
    setTextureSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texelWidth, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
}

void CharBitMap::deleteTexture()
{
    deleteTextureName(textureID);
    textureID = 0;
}

int CharBitMap::getTexelWidth() const
{
    return texelWidth;
}

} // namespace plenko
