// @vitest-environment jsdom
// The probe over the real drawing toolbar controls, rendered by the UI library.
import { act, cleanup, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { useState } from 'react';
import { afterEach, beforeAll, beforeEach, expect, it } from 'vitest';
import { ColorSwatchButton, drawingPanelClasses as panel, SizePresetButton, ToolbarToggleButton } from '../../components/annotation';
import { installMantineTestShims } from '../../components/kit/mantineTestShims';
import type { SizePreset } from '../../domain/drawings/annotations';
import { attachClickProbe } from '../../feature/click-probe';
import { initTextResource } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { drawingToolbarClasses } from './clickProbeStep';

interface Snapshot {
  readonly ui: string;
  readonly react: string;
}

/** The fields of the records these checks read. */
interface ProbeRecord {
  readonly e: string;
  readonly target?: { readonly id: number; readonly seg: string | null } | null;
  readonly downTargetId?: number | null;
  readonly snapBefore?: Snapshot;
  readonly snapAfter?: Snapshot;
}

const COLOURS = ['Red', 'Blue', 'Green'];
const SIZES: readonly SizePreset[] = ['S', 'M', 'L'];

/** A toolbar strip of two rows; choosing the last colour hides the size row. */
function Toolbar() {
  const [colour, setColour] = useState(0);
  const [size, setSize] = useState<SizePreset>('M');
  return (
    <div className={panel.panelStrip}>
      <div className={panel.panelStripGroupRow}>
        <ToolbarToggleButton icon={0xe3c9} label="Pen" pressed onClick={() => {}} tool />
        {COLOURS.map((label, index) => (
          <ColorSwatchButton key={label} label={label} active={index === colour} background="#888" onClick={() => setColour(index)} />
        ))}
      </div>
      {colour === COLOURS.length - 1 ? null : (
        <div className={panel.panelStripGroupRow}>
          {SIZES.map((preset) => (
            <SizePresetButton key={preset} preset={preset} label={preset} active={preset === size} onClick={() => setSize(preset)} />
          ))}
        </div>
      )}
    </div>
  );
}

const memoryAdapter = {
  runtime: 'browser',
  getSetting: () => null,
  setSetting: () => {},
  deleteSetting: () => {},
} as unknown as PlatformAdapter;

let detach: () => void;

beforeAll(() => {
  installMantineTestShims();
  initTextResource();
});

beforeEach(() => {
  render(
    <MantineProvider>
      <Toolbar />
    </MantineProvider>,
  );
});

afterEach(() => {
  detach();
  cleanup();
  document.body.innerHTML = '';
});

it('records a swatch click in order, with the press it came from and what it changed', async () => {
  // The frames the probe waits for before its "after" record are run by the test, once the click
  // has been handled and rendered.
  const frames: (() => void)[] = [];
  const attached = attachClickProbe(memoryAdapter, {
    classes: drawingToolbarClasses,
    notify: () => {},
    nextFrame: (run) => frames.push(run),
  });
  detach = attached.detach;
  await attached.probe.toggle(true);
  const green = document.querySelector('[aria-label="Green"]')!;

  await act(async () => {
    for (const type of ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']) {
      green.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, clientX: 40, clientY: 12 }));
    }
  });
  act(() => {
    while (frames.length > 0) frames.shift()!();
  });

  const records = attached.probe.lines().map((line) => JSON.parse(line) as ProbeRecord);
  expect(records.map((r) => r.e)).toEqual([
    'session-start',
    'pointerdown',
    'mousedown',
    'pointerup',
    'mouseup',
    'click',
    'mutation',
    'after',
  ]);
  const [down, click, mutation, after] = [records[1]!, records[5]!, records[6]!, records[7]!];

  expect(down.target).toMatchObject({ tag: 'BUTTON', aria: 'Green', seg: 'swatch#2', btn: { disabled: false, hasOnClick: true } });
  expect(click.downTargetId).toBe(down.target?.id);
  expect(mutation).toMatchObject({ added: 0, removed: 1 });

  const before = down.snapBefore!;
  const snapAfter = after.snapAfter!;
  expect(before.ui).toBe('tool=0 swatch=0 size=1 pressed=true edit=- rows=2 islands=1');
  expect(snapAfter.ui).toBe('tool=0 swatch=2 size=-2 pressed=true edit=- rows=1 islands=1');
  expect(before.react).toMatch(/(^| )\d+:\[0,M\]( |$)/);
  expect(snapAfter.react).toMatch(/(^| )\d+:\[2,M\]( |$)/);
  expect(after).toMatchObject({ uiChanged: true, reactChanged: true });
});

it('tells a size button by its place among the sizes of its row', async () => {
  const attached = attachClickProbe(memoryAdapter, { classes: drawingToolbarClasses, notify: () => {} });
  detach = attached.detach;
  await attached.probe.toggle(true);
  const large = document.querySelector('[data-size-preset="L"]')!;
  act(() => {
    large.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true, clientX: 1, clientY: 1 }));
  });
  const down = JSON.parse(attached.probe.lines()[1]!) as ProbeRecord;
  expect(down.target?.seg).toBe('size#2');
  expect(down.snapBefore?.ui).toBe('tool=0 swatch=0 size=1 pressed=true edit=- rows=2 islands=1');
});
