/* Preloaded into mksetup by its command-line test: changes one byte of the
   first large write, as a faulty disk or share would, so that the archive on
   disk is not the one the compressor made. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  static size_t (*real)(const void*, size_t, size_t, FILE*);
  static int flipped;
  if (real == NULL) real = (size_t (*)(const void*, size_t, size_t, FILE*))dlsym(RTLD_NEXT, "fwrite");
  const size_t bytes = size * count;
  if (flipped || bytes < 4096) return real(data, size, count, stream);
  flipped = 1;
  unsigned char* copy = malloc(bytes);
  if (copy == NULL) return 0;
  memcpy(copy, data, bytes);
  copy[bytes / 2] ^= 0x20;
  const size_t written = real(copy, size, count, stream);
  free(copy);
  return written;
}
