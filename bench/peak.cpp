// zdlv-peak SALIDA PROGRAMA [ARGUMENTOS...]: runs the program, writes its peak resident memory in KiB
// and the CPU time it took (user and system, ms) to SALIDA and ends with its exit status. zdlv-bench starts
// every measured process through it: Linux keeps a process's peak across exec, so a program forked straight
// from the bench would report the bench's own peak, while this launcher is small.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "uso: zdlv-peak SALIDA PROGRAMA [ARGUMENTOS...]\n");
    return 127;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 127;
  if (std::FILE *out = std::fopen(argv[1], "w")) {
    const double cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::fprintf(out, "%ld %.3f\n", usage.ru_maxrss, cpuMs);
    std::fclose(out);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
