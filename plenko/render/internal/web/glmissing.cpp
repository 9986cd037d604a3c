// GL and GLU calls of the desktop's renderer that the browser's GL (WebGL
// under emscripten's fixed-function emulation) does not have. Each does
// what the renderer can go on from: bitmaps at a raster position are never
// drawn there (the status text is blank, see bitmaptext.cpp), and a BMP
// picture whose sides are not powers of two fails to load with this reason,
// and there are no sampler objects (the batcher asks for them only where the
// GL version has them, so these are never called).
#include <GL/gl.h>
#include <GL/glu.h>

extern "C" {

void glRasterPos2f(GLfloat, GLfloat)
{
}

void glWindowPos2i(GLint, GLint)
{
}

GLint gluScaleImage(GLenum, GLsizei, GLsizei, GLenum, const void*, GLsizei, GLsizei, GLenum, GLvoid*)
{
    return GLU_INVALID_OPERATION;
}

void glGenSamplers(GLsizei count, GLuint* samplers)
{
    for (GLsizei k = 0; k < count; ++k)
        samplers[k] = 0;
}

void glBindSampler(GLuint, GLuint)
{
}

void glSamplerParameteri(GLuint, GLenum, GLint)
{
}

const GLubyte* gluErrorString(GLenum)
{
    return reinterpret_cast<const GLubyte*>("no picture scaling in the browser build");
}
}
