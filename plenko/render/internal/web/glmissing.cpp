// GL and GLU calls of the desktop's renderer that the browser's GL (WebGL
// under emscripten's fixed-function emulation) does not have. Each does
// what the renderer can go on from: bitmaps at a raster position are never
// drawn there (the status text is blank, see bitmaptext.cpp), and a BMP
// picture whose sides are not powers of two fails to load with this reason.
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

const GLubyte* gluErrorString(GLenum)
{
    return reinterpret_cast<const GLubyte*>("no picture scaling in the browser build");
}
}
