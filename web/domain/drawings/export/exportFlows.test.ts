import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../../test/sqlhost';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { runInTransaction } from '../../db/transaction';
import { SETTING_KEYS } from '../../../platform/settings/keys';
import type { Drawing } from '../records';
import { updateDrawingBackdrop } from '../repository';
import { addAnnotation, createBlank, createCapture, DEVICE } from '../testSupport';
import { NapiSurface, napiCanvasServices } from '../render/testing/napiCanvasServices';
import { exportDrawingToFile, exportSavedDrawing, type ExportDialogOptions } from './dialogExport';
import type { ExportDeps } from './exportDeps';
import { patternCandidates } from './pattern';
import { exportToScreenshotsFolder, exportWarning, refreshScreenshotExport } from './screenshotsExport';
import { testExportHost, type TestExportHost } from './testExportHost';

const host = setUpSqlHost();
let main: HostAdapter;
let drawingsDir: string;
let exportHost: TestExportHost;
let deps: ExportDeps;

beforeAll(async () => {
  main = host.adapter('main');
  drawingsDir = path.join(host.dataDir, 'drawings');
});

beforeEach(async () => {
  await fs.mkdir(host.dataDir, { recursive: true });
  const defaultDir = await fs.mkdtemp(path.join(host.dataDir, 'screenshots-'));
  exportHost = testExportHost(defaultDir);
  deps = { commands: exportHost, canvas: napiCanvasServices, colorScheme: () => 'light' };
  main.deleteSetting(SETTING_KEYS.screenshotsDir);
  main.deleteSetting(SETTING_KEYS.screenshotsFilenamePattern);
  main.deleteSetting(SETTING_KEYS.drawingExportLastDir);
});

afterEach(() => {
  vi.restoreAllMocks();
});

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]);

async function records(drawingId: string) {
  return main.select('SELECT folder, file_name FROM drawing_export_files WHERE drawing_id = ? ORDER BY rowid', [drawingId]);
}

async function stagedLeftovers(): Promise<string[]> {
  return (await fs.readdir(drawingsDir)).filter((name) => name.endsWith('.export.png'));
}

async function writeBackdrop(drawing: Drawing): Promise<void> {
  const surface = new NapiSurface(drawing.width, drawing.height);
  surface.fillBackground('#808080');
  await fs.mkdir(drawingsDir, { recursive: true });
  await fs.writeFile(path.join(drawingsDir, `${drawing.id}.png`), await surface.toPng());
}

describe('automatic export', () => {
  it('writes the same file again on the next save, also after the user deleted it', async () => {
    const drawing = await createCapture(main);
    const [first] = patternCandidates(drawing, null);
    const target = path.join(exportHost.defaultDir, first!);

    expect(await exportToScreenshotsFolder(main, drawing, PNG, deps)).toEqual({ kind: 'written', path: target });
    expect(await exportToScreenshotsFolder(main, drawing, PNG, deps)).toEqual({ kind: 'written', path: target });
    await fs.rm(target);
    expect(await exportToScreenshotsFolder(main, drawing, PNG, deps)).toEqual({ kind: 'written', path: target });

    expect(await fs.readdir(exportHost.defaultDir)).toEqual([first]);
    expect(await records(drawing.id)).toEqual([{ folder: '', file_name: first }]);
    expect(exportHost.calls.map((call) => call.overwrite)).toEqual([false, true, true]);
  });

  it('takes the id form beside a foreign file of the first name and leaves that file alone', async () => {
    const drawing = await createCapture(main);
    const [first, second] = patternCandidates(drawing, null);
    await fs.writeFile(path.join(exportHost.defaultDir, first!), 'not ours');

    const outcome = await exportToScreenshotsFolder(main, drawing, PNG, deps);

    expect(outcome).toEqual({ kind: 'written', path: path.join(exportHost.defaultDir, second!) });
    expect(await fs.readFile(path.join(exportHost.defaultDir, first!), 'utf8')).toBe('not ours');
    expect(await records(drawing.id)).toEqual([{ folder: '', file_name: second }]);
  });

  it('finds its file under another key of the same folder and moves the record to the new key', async () => {
    const drawing = await createCapture(main);
    await exportToScreenshotsFolder(main, drawing, PNG, deps);
    const [{ file_name: name }] = (await records(drawing.id)) as [{ file_name: string }];
    main.setSetting(SETTING_KEYS.screenshotsDir, exportHost.defaultDir);

    const outcome = await exportToScreenshotsFolder(main, drawing, new Uint8Array([9, 9]), deps);

    expect(outcome).toEqual({ kind: 'written', path: path.join(exportHost.defaultDir, name) });
    expect(await fs.readFile(path.join(exportHost.defaultDir, name))).toEqual(Buffer.from([9, 9]));
    expect(await records(drawing.id)).toEqual([{ folder: exportHost.defaultDir, file_name: name }]);
  });

  it('fails without throwing when every name is taken, leaving no staged file behind', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const drawing = await createCapture(main);
    for (const name of patternCandidates(drawing, null)) await fs.writeFile(path.join(exportHost.defaultDir, name), 'x');

    const outcome = await exportToScreenshotsFolder(main, drawing, PNG, deps);

    expect(outcome.kind).toBe('failed');
    expect(outcome.kind === 'failed' && (outcome.error as Error).message).toBe(
      `every export name candidate for ${drawing.id} is taken by a foreign file (10 tried)`,
    );
    expect(error).toHaveBeenCalledWith(`[drawing-export] failed to export ${drawing.id} to the screenshots folder`, expect.any(Error));
    expect(await stagedLeftovers()).toEqual([]);
    expect(await records(drawing.id)).toEqual([]);
  });

  it('stages every export under a name of its own, so concurrent exports never overwrite each other', async () => {
    const drawing = await createCapture(main);
    main.setSetting(SETTING_KEYS.screenshotsFilenamePattern, 'shot-{id}');
    const dialogPath = path.join(exportHost.defaultDir, 'by-hand.png');
    vi.spyOn(main, 'saveFileDialog').mockResolvedValue(dialogPath);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await writeBackdrop(drawing);

    const [inMain, inWindow, byHand] = await Promise.all([
      exportToScreenshotsFolder(main, drawing, new Uint8Array([1]), deps),
      exportToScreenshotsFolder(host.adapter(`drawing-${drawing.id}`), drawing, new Uint8Array([1]), deps),
      exportDrawingToFile(main, { drawing, annotations: [], defaultInkToken: 'ink-dark' }, dialogOptions(), deps),
    ]);

    // Each export keeps its one staged file through its tries; no two exports share one.
    const staged = exportHost.calls.map((call) => path.basename(call.srcPath));
    expect(new Set(staged).size).toBe(3);
    for (const name of staged) expect(name).toMatch(new RegExp(`^${drawing.id}\\.[A-Za-z0-9]+\\.export\\.png$`));
    expect([inMain.kind, inWindow.kind, byHand]).toEqual(['written', 'written', 'written']);
    expect(await stagedLeftovers()).toEqual([]);
  });

  it('skips drawings that are not captures and pages outside the desktop build', async () => {
    const blank = await createBlank(main);
    expect(await exportToScreenshotsFolder(main, blank, PNG, deps)).toEqual({ kind: 'skipped', reason: 'not-from-capture' });
    const browser = Object.assign(Object.create(main) as HostAdapter, { runtime: 'browser' as const });
    const capture = await createCapture(main);
    expect((await exportToScreenshotsFolder(browser, capture, PNG, deps)).kind).toBe('skipped');
    expect(exportHost.calls).toEqual([]);
  });
});

describe('refresh after an editor save', () => {
  it('exports the composite, refuses a degraded one, and warns about a removed backdrop only while a file exists', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const drawing = await createCapture(main);
    const refresh = (d: Drawing) => refreshScreenshotExport(main, d, [], { inkToken: 'ink-dark' }, deps);

    const degraded = await refresh(drawing);
    expect(degraded).toEqual({ kind: 'degraded' });
    expect(warn).toHaveBeenCalledWith(`[drawing-export] ${drawing.id}: backdrop unreadable — the existing export is left untouched`);
    expect(await exportWarning(main, drawing, degraded, deps)).toBe('degraded');

    const released = { ...drawing, hasBackdrop: false };
    const noBackdrop = await refresh(released);
    expect(noBackdrop).toEqual({ kind: 'no-backdrop' });
    expect(await exportWarning(main, released, noBackdrop, deps)).toBeNull();

    await writeBackdrop(drawing);
    const written = await refresh(drawing);
    expect(written.kind).toBe('written');
    expect(await exportWarning(main, drawing, written, deps)).toBeNull();
    expect(await exportWarning(main, released, await refresh(released), deps)).toBe('no-backdrop');
    await runInTransaction(main, (tx) => updateDrawingBackdrop(tx, DEVICE, drawing.id, { hasBackdrop: false, background: 'default' }));
  });
});

function dialogOptions(confirm = true): ExportDialogOptions & { asked: () => number } {
  let asked = 0;
  return {
    untitledTitle: 'Untitled',
    filters: [
      { name: 'PNG', extensions: ['png'] },
      { name: 'SVG', extensions: ['svg'] },
    ],
    confirmDegraded: async () => {
      asked += 1;
      return confirm;
    },
    asked: () => asked,
  };
}

describe('dialog export', () => {
  it('writes the SVG text for a path ending in ".SVG", staged under an ".export.png" name, and remembers the folder', async () => {
    const drawing = await createBlank(main);
    await addAnnotation(main, drawing.id, {
      type: 'rect',
      geometry: { kind: 'rect', x: 1, y: 2, w: 3, h: 4 },
      style: { colorToken: 'sky', strokeWidth: 2 },
    });
    const chosen = path.join(exportHost.defaultDir, 'sub', 'Picture.SVG');
    await fs.mkdir(path.dirname(chosen), { recursive: true });
    const dialog = vi.spyOn(main, 'saveFileDialog').mockResolvedValue(chosen);

    expect(await exportSavedDrawing(main, drawing.id, dialogOptions(), deps)).toBe('written');

    expect(dialog).toHaveBeenCalledWith(path.join(exportHost.defaultDir, `${drawing.title}.png`), dialogOptions().filters);
    const text = await fs.readFile(chosen, 'utf8');
    expect(text.startsWith('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1200 900"')).toBe(true);
    expect(text).toContain('<rect x="1" y="2" width="3" height="4" fill="none" stroke="#2b7fd4" stroke-width="2"/>');
    expect(exportHost.calls[0]?.srcPath.endsWith('.export.png')).toBe(true);
    expect(main.getSetting(SETTING_KEYS.drawingExportLastDir)).toBe(path.dirname(chosen));
    expect(await exportSavedDrawing(main, 'd-none', dialogOptions(), deps)).toBe('missing');
  });

  it('leaves a file another drawing owned owned by nobody; that drawing then takes a new name', async () => {
    const owner = await createCapture(main);
    await exportToScreenshotsFolder(main, owner, PNG, deps);
    const [first, second] = patternCandidates(owner, null);
    const other = await createBlank(main);
    vi.spyOn(main, 'saveFileDialog').mockResolvedValue(path.join(exportHost.defaultDir, first!));

    expect(await exportDrawingToFile(main, { drawing: other, annotations: [], defaultInkToken: 'ink-dark' }, dialogOptions(), deps)).toBe(
      'written',
    );
    expect(await records(owner.id)).toEqual([]);
    expect(await records(other.id)).toEqual([]);

    expect(await exportToScreenshotsFolder(main, owner, PNG, deps)).toEqual({
      kind: 'written',
      path: path.join(exportHost.defaultDir, second!),
    });
  });

  it('asks before exporting a PNG without its backdrop and writes nothing when declined', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const drawing = await createCapture(main);
    const chosen = path.join(exportHost.defaultDir, 'shot.png');
    vi.spyOn(main, 'saveFileDialog').mockResolvedValue(chosen);
    const options = dialogOptions(false);

    expect(await exportSavedDrawing(main, drawing.id, options, deps)).toBe('cancelled');
    expect(options.asked()).toBe(1);
    expect(exportHost.calls).toEqual([]);
    expect(await fs.readdir(exportHost.defaultDir)).toEqual([]);
  });

  it('opens the dialog on the bare name when the host cannot resolve a folder, and reports a refused overwrite', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const drawing = await createBlank(main);
    const input = { drawing: { ...drawing, title: 'plan' }, annotations: [], defaultInkToken: 'ink-dark' as const };
    const chosen = path.join(exportHost.defaultDir, 'plan.png');
    const dialog = vi.spyOn(main, 'saveFileDialog').mockResolvedValue(chosen);
    const refusing: ExportDeps = {
      ...deps,
      commands: {
        ...exportHost,
        exportDialogDefaultPath: async () => {
          throw new Error('no pictures folder');
        },
        saveDrawingExport: async () => null,
      },
    };

    await expect(exportDrawingToFile(main, input, dialogOptions(), refusing)).rejects.toThrow(
      `save_drawing_export refused to overwrite ${chosen}`,
    );
    expect(dialog).toHaveBeenCalledWith('plan.png', expect.anything());
    expect(error).toHaveBeenCalledWith('[drawing-export] could not resolve the export dialog folder', expect.any(Error));
    expect(await stagedLeftovers()).toEqual([]);
  });

  it('is cancelled with the dialog and refuses a path without a file name', async () => {
    const drawing = await createBlank(main);
    const input = { drawing: { ...drawing, title: 'a/b\\c' }, annotations: [], defaultInkToken: 'ink-dark' as const };
    const dialog = vi.spyOn(main, 'saveFileDialog').mockResolvedValue(null);
    expect(await exportDrawingToFile(main, input, dialogOptions(), deps)).toBe('cancelled');
    expect(dialog).toHaveBeenCalledWith(path.join(exportHost.defaultDir, 'a_b_c.png'), expect.anything());
    dialog.mockResolvedValue('picture.png');
    await expect(exportDrawingToFile(main, input, dialogOptions(), deps)).rejects.toThrow('export target is not a file path: picture.png');
  });
});
