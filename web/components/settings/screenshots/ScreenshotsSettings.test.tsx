// @vitest-environment jsdom
// The screenshots block: the folder field applies a trimmed path (an emptied one deletes the key),
// reset deletes it, a failed pick is only logged; the pattern dialog shows why a pattern cannot be
// used, never applies it, and applies a valid one with its preview.
import { act, cleanup, render, type RenderResult } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTextResource } from '../../../locales';
import type { PlatformAdapter } from '../../../platform/adapter';
import { PlatformAdapterProvider } from '../../../platform/adapter';
import { SETTING_KEYS } from '../../../platform/settings/keys';
import { installMantineTestShims } from '../../kit/mantineTestShims';
import { ScreenshotsSettings } from './ScreenshotsSettings';

vi.mock('../../shortcuts/HotkeySettingField', () => ({ HotkeySettingField: () => null }));

let view: RenderResult;
let settings: Map<string, string>;
let adapter: PlatformAdapter;
let errors: ReturnType<typeof vi.spyOn>;

beforeAll(async () => {
  installMantineTestShims();
  await initTextResource({ getSetting: () => 'en' } as unknown as PlatformAdapter).changeLanguage('en');
});
beforeEach(() => {
  settings = new Map();
  adapter = {
    getSetting: (key: string) => settings.get(key) ?? null,
    setSetting: (key: string, value: string) => settings.set(key, value),
    deleteSetting: (key: string) => settings.delete(key),
    pickDirectory: vi.fn(async () => null),
    openFolder: vi.fn(async () => {}),
    resolveDirectory: vi.fn(async (_dir: string, path?: string) => `/home/u/Pictures/${path ?? ''}`),
  } as unknown as PlatformAdapter;
  errors = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  errors.mockRestore();
});

function show(editMode = false) {
  view = render(
    <MantineProvider>
      <PlatformAdapterProvider adapter={adapter}>
        <ScreenshotsSettings editMode={editMode} isGnome={false} />
      </PlatformAdapterProvider>
    </MantineProvider>,
  );
}

const q = <T extends Element = HTMLElement>(selector: string) => document.querySelector<T>(selector);

function typeInto(input: HTMLInputElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function click(element: Element | null) {
  if (element === null) throw new Error('nothing to click');
  act(() => (element as HTMLElement).click());
}

/** A guard against a hang only: the conditions below are what the tests wait for. */
const HANG_GUARD = { timeout: 30_000, interval: 20 };

/** Opens the pattern dialog and answers its text field once it shows. */
async function openPatternDialog(): Promise<HTMLInputElement> {
  click(q('[data-testid="screenshots-pattern"]'));
  return vi.waitFor(() => {
    const input = q<HTMLInputElement>('input[data-screenshots-pattern-input]');
    expect(input, 'the pattern dialog opens').not.toBeNull();
    return input!;
  }, HANG_GUARD);
}

describe('the screenshots folder', () => {
  it('applies the trimmed field text with Enter, then shows the path', () => {
    show();
    const field = q<HTMLInputElement>('[data-screenshots-folder-field]')!;
    typeInto(field, '  /data/shots  ');
    expect(q('[data-screenshots-apply]')).not.toBeNull();
    act(() => {
      field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    });
    expect(settings.get(SETTING_KEYS.screenshotsDir)).toBe('/data/shots');
    expect(q('[data-screenshots-folder-path]')?.textContent).toBe('/data/shots');
  });

  it('deletes the key for an emptied field and on reset', () => {
    settings.set(SETTING_KEYS.screenshotsDir, '/data/shots');
    show(true);
    const field = q<HTMLInputElement>('[data-screenshots-folder-field]')!;
    expect(field.value).toBe('/data/shots');
    typeInto(field, '   ');
    click(q('[data-screenshots-apply]'));
    expect(settings.has(SETTING_KEYS.screenshotsDir)).toBe(false);

    settings.set(SETTING_KEYS.screenshotsDir, '/other');
    view.unmount();
    show(true);
    click(q('[data-testid="screenshots-reset"]'));
    expect(settings.has(SETTING_KEYS.screenshotsDir)).toBe(false);
    expect(q<HTMLInputElement>('[data-screenshots-folder-field]')!.value).toBe('');
  });

  it('opens the default folder when none is stored, and only logs a failed pick', async () => {
    show();
    click(q('[data-screenshots-open]'));
    await vi.waitFor(() => expect(adapter.openFolder).toHaveBeenCalledWith('/home/u/Pictures/Screenshots'), HANG_GUARD);
    vi.mocked(adapter.pickDirectory).mockRejectedValueOnce(new Error('portal gone'));
    click(q('[data-testid="screenshots-pick"]'));
    await vi.waitFor(() => expect(errors).toHaveBeenCalledWith('[screenshots] failed to pick directory', expect.any(Error)), HANG_GUARD);
    expect(settings.has(SETTING_KEYS.screenshotsDir)).toBe(false);
  });
});

describe('the file-name pattern dialog', () => {
  it.each([
    ['', "The pattern can't be empty"],
    [' {год}', "The pattern can't start or end with a space"],
    ['{year}', 'Unknown token: year'],
    ['a:b', 'are not allowed in a filename'],
  ])('refuses %j with its message', async (pattern, message) => {
    show();
    typeInto(await openPatternDialog(), pattern);
    expect(document.body.textContent).toContain(message);
    expect(q<HTMLButtonElement>('[data-screenshots-pattern-apply]')!.disabled).toBe(true);
    expect(q('[data-screenshots-pattern-example]')).toBeNull();
  });

  it('applies a valid pattern, which the preview then follows', async () => {
    show();
    typeInto(await openPatternDialog(), 'shot_');
    click(Array.from(document.querySelectorAll('button')).find((b) => b.textContent === 'id') ?? null);
    expect(q<HTMLInputElement>('[data-screenshots-pattern-input]')!.value).toBe('shot_{id}');
    expect(q('[data-screenshots-pattern-example]')?.textContent).toContain('shot_preview1.png');
    click(q('[data-screenshots-pattern-apply]'));
    await vi.waitFor(() => expect(settings.get(SETTING_KEYS.screenshotsFilenamePattern)).toBe('shot_{id}'), HANG_GUARD);
    expect(q('[data-screenshots-preview]')?.textContent).toContain('shot_preview1.png');
  });
});
