// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n, initTextResource } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { showBootFallbackError } from './bootFallback';
import { databaseFailureLines, explainDatabaseFailure } from './databaseFailureCause';

const page = readFileSync(path.join(__dirname, '../../index.html'), 'utf8');
const cause = () => document.getElementById('boot-fallback-cause')!;
const folders = { dataDir: '/home/u/.local/share/com.kelpa.desktop', backupsDir: '/home/u/.local/share/com.kelpa.desktop/backups' };
const adapter = {
  resolveDirectory: async (_base: string, name?: string) => (name === undefined ? folders.dataDir : `${folders.dataDir}/${name}`),
} as unknown as PlatformAdapter;

initTextResource();

beforeEach(async () => {
  document.body.innerHTML = new DOMParser().parseFromString(page, 'text/html').body.innerHTML;
  await i18n.changeLanguage('en');
});

describe('the cause of a failed start-up on notes.db', () => {
  it.each([
    [
      'error returned from database: (code: 14) unable to open database file',
      /data folder \/home\/u\/.*com\.kelpa\.desktop is probably not writable/,
    ],
    ['error returned from database: (code: 8) attempt to write a readonly database', /probably not writable/],
    ['error returned from database: (code: 26) file is not a database', /notes\.db in \/home\/u\/.*com\.kelpa\.desktop is not a database/],
    ['first: migration 3 failed: error returned from database: (code: 11) database disk image is malformed', /is damaged/],
  ])('%s is said in plain words, with the backups folder', (message, words) => {
    const lines = databaseFailureLines(message, folders, (key, values) => i18n.t(key, values));
    expect(lines[0]).toMatch(words);
    expect(lines[1]).toContain('Daily backups are in /home/u/.local/share/com.kelpa.desktop/backups.');
  });

  it.each(['database is locked', 'error returned from database: (code: 10) disk I/O error', 'page has no #root element'])(
    '%s adds nothing',
    async (message) => {
      expect(databaseFailureLines(message, folders, (key) => key)).toEqual([]);
      showBootFallbackError(message);
      await explainDatabaseFailure(new Error(message), adapter);
      expect(cause().hidden).toBe(true);
    },
  );

  it('shows the cause on the boot fallback in the chosen language, the engine text below it', async () => {
    await i18n.changeLanguage('ru');
    const error = new Error('error returned from database: (code: 26) file is not a database');
    showBootFallbackError(error.message);
    await explainDatabaseFailure(error, adapter);
    expect(cause().hidden).toBe(false);
    expect(cause().textContent).toContain('не база данных');
    expect(cause().textContent).toContain(`Ежедневные копии лежат в ${folders.backupsDir}.`);
    expect(document.getElementById('boot-fallback-detail')!.textContent).toBe(error.message);
  });
});
