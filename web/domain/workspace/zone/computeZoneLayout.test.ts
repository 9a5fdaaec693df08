import { describe, expect, it } from 'vitest';
import { ws } from '../testWorkspace';
import type { ListViewMode, Workspace, ZoneLayoutInput } from '../types';
import { computeZoneLayout } from './computeZoneLayout';

const groups = (n: number, active = 'g1', sizes?: number[]): Workspace =>
  ws(
    Array.from({ length: n }, (_, i) => ({ id: `g${i + 1}`, tabs: [`N${i + 1}`] })),
    active,
    sizes,
  );

const layout = (
  workspace: Workspace,
  width: number,
  options: { height?: number; view?: ListViewMode; stored?: number | null; strip?: number } = {},
) => {
  const input: ZoneLayoutInput = {
    workspace,
    width,
    height: options.height ?? 700,
    viewMode: options.view ?? 'list',
    storedZoneWidth: options.stored ?? null,
    stripHeight: options.strip ?? 0,
  };
  const result = computeZoneLayout(input);
  return { ...result, tracks: result.panels.map((p) => p.track) };
};

describe('computeZoneLayout', () => {
  it('gives the whole width to the list of an empty workspace', () => {
    expect(
      computeZoneLayout({
        workspace: ws([{ id: 'g1' }]),
        width: 900,
        height: 600,
        viewMode: 'grid',
        storedZoneWidth: null,
        stripHeight: 0,
      }),
    ).toEqual({
      orientation: 'row',
      zoneVisible: false,
      panels: [],
      listWidth: 900,
      zonePaneWidth: 0,
      zoneInScroll: false,
      scrollTargetIndex: 0,
    });
    expect(layout(ws([], null), -3).listWidth).toBe(0);
  });

  it('gives minimum tracks before the first measure', () => {
    const result = layout(groups(2), 0);
    expect(result).toMatchObject({
      orientation: 'row',
      zoneVisible: true,
      listWidth: 0,
      zonePaneWidth: 0,
      zoneInScroll: false,
      tracks: [320, 320],
    });
  });

  it.each([
    {
      name: 'one group, list view',
      n: 1,
      width: 1000,
      view: 'list' as const,
      stored: null,
      zone: 400,
      list: 588,
      tracks: [400],
      scroll: false,
    },
    {
      name: 'three groups: the largest zone wins over the smallest',
      n: 3,
      width: 1000,
      view: 'list' as const,
      stored: null,
      zone: 590,
      list: 398,
      tracks: [320, 320, 320],
      scroll: true,
    },
    {
      name: 'one group, grid view: the zone takes the grid slack',
      n: 1,
      width: 1400,
      view: 'grid' as const,
      stored: null,
      zone: 624,
      list: 764,
      tracks: [624],
      scroll: false,
    },
    { name: 'a stored width', n: 1, width: 1400, view: 'grid' as const, stored: 500, zone: 500, list: 888, tracks: [500], scroll: false },
    {
      name: 'a stored width for two groups may scroll',
      n: 2,
      width: 1400,
      view: 'list' as const,
      stored: 400,
      zone: 400,
      list: 988,
      tracks: [320, 320],
      scroll: true,
    },
    {
      name: 'a stored width below the resized minimum',
      n: 2,
      width: 1400,
      view: 'list' as const,
      stored: 100,
      zone: 380,
      list: 1008,
      tracks: [320, 320],
      scroll: true,
    },
    {
      name: 'a stored width above the largest',
      n: 1,
      width: 1000,
      view: 'list' as const,
      stored: 2000,
      zone: 590,
      list: 398,
      tracks: [590],
      scroll: false,
    },
    {
      name: 'two groups of the automatic zone share it',
      n: 2,
      width: 1800,
      view: 'list' as const,
      stored: null,
      zone: 720,
      list: 1068,
      tracks: [354, 354],
      scroll: false,
    },
    {
      name: 'the narrowest row layout',
      n: 1,
      width: 730,
      view: 'list' as const,
      stored: null,
      zone: 320,
      list: 398,
      tracks: [320],
      scroll: false,
    },
  ])('row layout: $name', ({ n, width, view, stored, zone, list, tracks, scroll }) => {
    const result = layout(groups(n), width, { view, stored });
    expect(result).toMatchObject({
      orientation: 'row',
      zoneVisible: true,
      zonePaneWidth: zone,
      listWidth: list,
      tracks,
      zoneInScroll: scroll,
    });
  });

  it('follows the size fractions', () => {
    expect(layout(groups(2, 'g1', [0.25, 0.75]), 2000, { stored: 1212 }).tracks).toEqual([320, 900]);
  });

  it('uses equal fractions when the sizes have the wrong length', () => {
    expect(layout(groups(2, 'g1', [1]), 1800).tracks).toEqual([354, 354]);
  });

  it.each([
    { name: 'fits', n: 2, height: 800, strip: 0, tracks: [394, 394], scroll: false },
    { name: 'strips take their height', n: 2, height: 900, strip: 48, tracks: [396, 396], scroll: false },
    { name: 'scrolls when the minimums do not fit', n: 3, height: 800, strip: 0, tracks: [350, 350, 350], scroll: true },
  ])('column layout below 730: $name', ({ n, height, strip, tracks, scroll }) => {
    const result = layout(groups(n), 729, { height, strip });
    expect(result).toMatchObject({
      orientation: 'column',
      zoneVisible: true,
      listWidth: 0,
      zonePaneWidth: 0,
      tracks,
      zoneInScroll: scroll,
    });
  });

  it('targets the active group', () => {
    expect(layout(groups(3, 'g3'), 1600).scrollTargetIndex).toBe(2);
  });
});
