// Real game frames drawn through the GL device, offscreen (SDL's offscreen driver: EGL on Mesa, the
// software rasteriser llvmpipe where there is no GPU), at the game's 720 × 1280, with every frame
// waited for (glFinish), so the time is what the rasteriser takes, not only what the CPU submits.
//
//   game/<balls>/<quality>   the shipped main scene on a late picture (the 48 × 48 balloon, 2,2xx
//                            blocks) with that many balls in steady play: update, drawing and the
//                            wait for the frame; quality "high" (4× multisampling) or "nomsaa"
//   quads/<balls>/<quality>  baseline: a minimal GL program drawing as many textured quads as that
//                            game frame draws (mesh instances and sprite quads), each the size of a
//                            ball on screen, in one instanced call into a target of the same size and
//                            sampling, waited for: the rasteriser's limit for that much drawing
//
// Counters: quads (what the frame drew), draw_calls, triangles; the reporter prints each game case
// against its baseline. Run it pinned as the goals are stated:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/bench_render_gl

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameField.h"
#include "game/autoplay/PlaySession.h"
#include "game/balls/BallsManager.h"
#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/Window.h"
#include "platform/backends/detail/GlFunctions.h"
#include "platform/backends/detail/GlPrograms.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "support/RatioReporter.h"

namespace {

using Clock = std::chrono::steady_clock;
using ZvBench::GameField::TempFolder;

constexpr int Width = 720;
constexpr int Height = 1280;
// The 17th picture (the balloon), blocks of 34 hit points: late in the game, and it outlasts the run.
constexpr int LateArtLevel = 16;
constexpr int SteadyFrames = 5 * 60;
constexpr int MeasuredFrames = 120;

std::unique_ptr<Platform::Window> g_window;  // one offscreen window and context for the run

Platform::Window* OffscreenWindow() {
  if (!g_window) {
    Platform::WindowSettings settings;
    settings.mode = Platform::WindowMode::Offscreen;
    settings.width = Width;
    settings.height = Height;
    g_window = Platform::Window::Open(settings);
  }
  return g_window.get();
}

int Samples(const std::string& quality) {
  return quality == "high" ? 4 : 1;
}

// What the last game case of a ball count and quality drew, for its baseline.
struct Drawn {
  int quads = 0;
};
std::map<std::string, Drawn>& DrawnBy() {
  static std::map<std::string, Drawn> drawn;
  return drawn;
}

void BM_Game(benchmark::State& state, int balls, std::string quality) {
  Platform::Window* window = OffscreenWindow();
  if (window == nullptr) return state.SkipWithError("no OpenGL 3.3 context here");
  std::unique_ptr<Platform::GlRenderDevice> owned =
      Platform::GlRenderDevice::Create(*window, {.samples = Samples(quality)});
  if (!owned) return state.SkipWithError("no GL device");
  Platform::GlRenderDevice* gl = owned.get();
  TempFolder folder;
  ZvBench::GameField::WriteStart(folder, LateArtLevel,
                                 std::vector<std::int32_t>(static_cast<std::size_t>(balls), 2));
  Platform::RenderSystem* render = nullptr;
  PlaySession::Options options;
  options.seed = 7;
  options.beforeLoad = [&](Platform::Engine& engine) {
    render = &engine.AddSubsystem(std::make_unique<Platform::RenderSystem>(std::move(owned)));
  };
  {
    std::unique_ptr<PlaySession> session;
    {
      Platform::LogCapture quiet;
      session = std::make_unique<PlaySession>(options);
      if (!session->IsLoaded() || render == nullptr)
        return state.SkipWithError("the main scene could not be loaded");
      for (int i = 0; i < SteadyFrames; ++i) session->RunFrame();
    }
    for (auto _ : state) {
      Platform::LogCapture quiet;
      const auto start = Clock::now();
      session->RunFrame();
      gl->Finish();
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const Platform::RenderStats& stats = render->Stats();
    const int quads = stats.meshInstances + stats.spriteQuads;
    DrawnBy()[std::to_string(balls) + "/" + quality] = {quads};
    state.counters["quads"] = quads;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["balls"] = static_cast<double>(Game::Find().balls->GetBalls().size());
    Platform::LogCapture quiet;
    session->Finish();
  }
  unsetenv("ZENTROVAN_DATA_DIR");
}

// The baseline's program: a textured quad per instance, placed in pixels.
constexpr const char* QuadVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
uniform vec3 uScreen;
out vec2 vUv;
void main() {
  vUv = aCorner;
  vec2 pixel = iRect.xy + aCorner * iRect.zw;
  gl_Position = vec4(pixel / uScreen.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* QuadFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

void BM_Quads(benchmark::State& state, int balls, std::string quality) {
  const auto found = DrawnBy().find(std::to_string(balls) + "/" + quality);
  if (found == DrawnBy().end()) return state.SkipWithError("its game case did not run");
  Platform::Window* window = OffscreenWindow();
  if (window == nullptr) return state.SkipWithError("no OpenGL 3.3 context here");
  window->MakeCurrent();
  Platform::detail::GlFunctions gl;
  if (Platform::detail::LoadGlFunctions(gl) != nullptr) return state.SkipWithError("GL entry points missing");
  const GLuint program =
      Platform::detail::LinkProgram(gl, QuadVertexShader, QuadFragmentShader, "baseline quad");
  if (program == 0) return state.SkipWithError("the baseline's program does not build");
  const int samples = Samples(quality);
  // The target: the game's size and sampling.
  GLuint framebuffer = 0, color = 0;
  gl.GenFramebuffers(1, &framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl.GenRenderbuffers(1, &color);
  gl.BindRenderbuffer(GL_RENDERBUFFER, color);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, Width, Height);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  // A 32 × 32 texture of a round, shaded dot.
  std::vector<std::uint8_t> texels(32 * 32 * 4);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float dx = (static_cast<float>(x) - 15.5f) / 16.0f, dy = (static_cast<float>(y) - 15.5f) / 16.0f;
      const bool inside = dx * dx + dy * dy <= 1.0f;
      std::uint8_t* t = &texels[static_cast<std::size_t>((y * 32 + x) * 4)];
      t[0] = static_cast<std::uint8_t>(128 + 100 * dx);
      t[1] = static_cast<std::uint8_t>(128 + 100 * dy);
      t[2] = 90;
      t[3] = inside ? 255 : 0;
    }
  }
  GLuint texture = 0;
  gl.GenTextures(1, &texture);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The quads: ball-sized (26 pixels), spread over the screen.
  const int quads = found->second.quads;
  std::vector<float> rects;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int i = 0; i < quads; ++i) {
    rects.insert(rects.end(), {static_cast<float>(next() % (Width - 26)),
                               static_cast<float>(next() % (Height - 26)), 26.0f, 26.0f});
  }
  const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  GLuint vao = 0, buffers[2] = {};
  gl.GenVertexArrays(1, &vao);
  gl.BindVertexArray(vao);
  gl.GenBuffers(2, buffers);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.EnableVertexAttribArray(0);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffers[1]);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rects.size() * sizeof(float)), rects.data(),
                GL_STREAM_DRAW);
  gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribDivisor(1, 1);
  // Six corners an instance, as two triangles without an index buffer.
  GLuint indices = 0;
  const std::uint16_t order[] = {0, 1, 2, 3, 4, 5};
  gl.GenBuffers(1, &indices);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STATIC_DRAW);

  gl.UseProgram(program);
  gl.Uniform1i(gl.GetUniformLocation(program, "uTexture"), 0);
  const GLint screen = gl.GetUniformLocation(program, "uScreen");
  gl.Viewport(0, 0, Width, Height);
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (auto _ : state) {
    const auto start = Clock::now();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.ClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.UseProgram(program);
    gl.Uniform3f(screen, static_cast<float>(Width), static_cast<float>(Height), 0.0f);
    gl.BindVertexArray(vao);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.DrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, quads);
    gl.Finish();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["quads"] = quads;
  gl.BindVertexArray(0);
  gl.DeleteVertexArrays(1, &vao);
  gl.DeleteBuffers(2, buffers);
  gl.DeleteBuffers(1, &indices);
  gl.DeleteTextures(1, &texture);
  gl.DeleteRenderbuffers(1, &color);
  gl.DeleteFramebuffers(1, &framebuffer);
  gl.DeleteProgram(program);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [balls, quality] : std::vector<std::pair<int, std::string>>{
           {64, "high"}, {1024, "high"}, {1024, "nomsaa"}, {4096, "nomsaa"}}) {
    const std::string name = std::to_string(balls) + "/" + quality;
    benchmark::RegisterBenchmark(("game/" + name).c_str(), BM_Game, balls, quality)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(MeasuredFrames)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("quads/" + name).c_str(), BM_Quads, balls, quality)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(MeasuredFrames)
        ->UseManualTime();
    pairs.emplace_back("game/" + name + "/", "quads/" + name + "/");
  }
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  g_window.reset();
  return 0;
}
