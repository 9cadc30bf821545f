// GlfwPeer.cpp: the start-up peer on GLFW 3 with an EGL context: a shown
// window of the demo's size at its place, the demo's lights, cube and picture
// (PeerScene.h), and a frame every 10 ms until closed or Esc. The viewport
// follows the window's size.
//
//     startup_peer_glfw [PICTURE.jpg | PICTURE.bmp]
#include <GLFW/glfw3.h>

#include <cstdio>

#include "PeerScene.h"

int main(int argc, char** argv) {
    if (!glfwInit()) {
        std::fprintf(stderr, "startup_peer_glfw: no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_DEPTH_BITS, 16);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(peer::kWidth, peer::kHeight, "startup_peer_glfw", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "startup_peer_glfw: no window\n");
        glfwTerminate();
        return 1;
    }
    glfwSetWindowPos(window, peer::kLeft, peer::kTop);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
        if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(w, GLFW_TRUE);
    });
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    peer::SetupScene(width, height);
    if (argc > 1) peer::LoadPicture("startup_peer_glfw", argv[1]);
    float phi = 0;
    while (!glfwWindowShouldClose(window)) {
        int w = 0, h = 0;
        glfwGetFramebufferSize(window, &w, &h);
        if (w != width || h != height) peer::SetupProjection(width = w, height = h);
        peer::Draw(phi += 1);
        glfwSwapBuffers(window);
        glfwWaitEventsTimeout(0.01);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
