// The one place a test file gets its test host: started before the tests of the calling file (or
// describe block) and stopped after them; with `each`, a fresh host for every test.

import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { SqlHost, type SqlHostOptions } from './sqlhost';

export interface SetUpSqlHostOptions extends SqlHostOptions {
  /** A fresh host (with an empty database) for every test instead of one for all of them. */
  readonly each?: boolean;
}

export function setUpSqlHost(options: SetUpSqlHostOptions = {}): SqlHost {
  const { each = false, ...hostOptions } = options;
  const host = new SqlHost(hostOptions);
  if (each) {
    beforeEach(() => host.start());
    afterEach(() => host.stop());
  } else {
    beforeAll(() => host.start());
    afterAll(() => host.stop());
  }
  return host;
}
