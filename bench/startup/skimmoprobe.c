/* Preloaded into Skimmo by bench_launch (LD_PRELOAD); Skimmo itself is not
 * changed. It wraps three GLFW calls the engine makes:
 *
 *   glfwSwapBuffers   after each swap: with PLENKO_PROBE_FD set, writes
 *                     "<frame> <CLOCK_MONOTONIC ns>\n" to that descriptor
 *                     for the first frame and the last; after
 *                     PLENKO_PROBE_FRAMES frames ends the process at once.
 *   glfwGetCursorPos  with PLENKO_PROBE_PLAY set, a scripted player: presses
 *   glfwGetMouseButton the title's "new" button, then flaps every half
 *                     second, holding the button for a few frames each time
 *                     (the engine samples the button once per frame).
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;

#define PRESS 1
#define RELEASE 0

static long s_frames;

static long envNumber(const char* name, long fallback)
{
    const char* value = getenv(name);
    return value ? atol(value) : fallback;
}

static void report(long frame)
{
    long fd = envNumber("PLENKO_PROBE_FD", -1);
    if (fd < 0)
        return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    int length = snprintf(line, sizeof line, "%ld %lld\n", frame, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (write((int)fd, line, (size_t)length) < 0)
        _exit(3);
}

void glfwSwapBuffers(GLFWwindow* window)
{
    static void (*real)(GLFWwindow*);
    if (!real)
        real = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    real(window);
    ++s_frames;
    long last = envNumber("PLENKO_PROBE_FRAMES", 0);
    if (s_frames == 1 || s_frames == last)
        report(s_frames);
    if (last > 0 && s_frames >= last) {
        fflush(NULL);
        _exit(0);
    }
}

/* Frames 20-22: press the title's "new" button (window pixels, y down); the
 * cursor stays on it until frame 30, for a button acts on a release inside
 * it. From frame 60 on: a flap every 30 frames, held for 3 frames. */
static int scriptedPress(long frame, double* x, double* y)
{
    *x = 180.0;
    if (frame < 30) {
        *y = 370.0;
        return frame >= 20 && frame < 23;
    }
    *y = 320.0;
    return frame >= 60 && (frame - 60) % 30 < 3;
}

void glfwGetCursorPos(GLFWwindow* window, double* x, double* y)
{
    static void (*real)(GLFWwindow*, double*, double*);
    if (!getenv("PLENKO_PROBE_PLAY")) {
        if (!real)
            real = (void (*)(GLFWwindow*, double*, double*))dlsym(RTLD_NEXT, "glfwGetCursorPos");
        real(window, x, y);
        return;
    }
    scriptedPress(s_frames, x, y);
}

int glfwGetMouseButton(GLFWwindow* window, int button)
{
    static int (*real)(GLFWwindow*, int);
    if (!getenv("PLENKO_PROBE_PLAY")) {
        if (!real)
            real = (int (*)(GLFWwindow*, int))dlsym(RTLD_NEXT, "glfwGetMouseButton");
        return real(window, button);
    }
    double x, y;
    return button == 0 && scriptedPress(s_frames, &x, &y) ? PRESS : RELEASE;
}
