// Small X clients the tests build from their C source on first use (paint_pattern.c, window_image.c):
// the binary is kept in the temporary folder under the source's change time, so a changed source is
// built again.
import { execFileSync } from 'node:child_process';
import { existsSync, renameSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

/** The path of the built client of `lib/<name>.c`, built now when it is not yet. */
export function xClient(name) {
  const source = path.join(here, `${name}.c`);
  const binary = path.join(os.tmpdir(), `kelpa-${name.replaceAll('_', '-')}-${statSync(source).mtimeMs}`);
  if (!existsSync(binary)) {
    // Tests running side by side may compile it at once: each writes its own file and renames it
    // into place, so nobody runs a half-written one.
    const own = `${binary}.${process.pid}`;
    execFileSync('cc', ['-O2', '-o', own, source, '-lX11']);
    renameSync(own, binary);
  }
  return binary;
}
