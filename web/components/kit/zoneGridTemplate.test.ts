import { describe, expect, it } from 'vitest';
import type { ZoneLayout } from '../../domain/workspace';
import { handleCell, panelCell, stripCell, zoneGridTemplate } from './zoneGridTemplate';

const layout = (orientation: 'row' | 'column', tracks: number[]): ZoneLayout => ({
  orientation,
  zoneVisible: true,
  panels: tracks.map((track, i) => ({ groupId: `g${i + 1}`, track })),
  listWidth: 0,
  zonePaneWidth: 0,
  zoneInScroll: false,
  scrollTargetIndex: 0,
});

describe('zone grid', () => {
  it('lays tracks out with 12 px gaps in a row, and strip, track and gap rows in a column', () => {
    expect(zoneGridTemplate(layout('row', [400, 380]), false, 0)).toEqual({
      gridTemplateColumns: '400px 12px 380px',
      gridTemplateRows: 'auto 1fr',
    });
    expect(zoneGridTemplate(layout('row', [400]), false, 150).gridTemplateColumns).toBe('400px 150px');
    expect(zoneGridTemplate(layout('column', [350, 350]), true, 0)).toEqual({
      gridTemplateColumns: '1fr',
      gridTemplateRows: '48px 350px 12px 48px 350px',
    });
  });

  it('places strips, panels and handles as the layout axis says', () => {
    expect([stripCell(1, 'row'), panelCell(1, 'row'), handleCell(1, 'row')]).toEqual([
      { gridColumn: '3', gridRow: '1' },
      { gridColumn: '3', gridRow: '2' },
      { gridColumn: '4', gridRow: '1 / 3' },
    ]);
    expect([stripCell(1, 'column'), panelCell(1, 'column'), handleCell(1, 'column')]).toEqual([
      { gridColumn: '1', gridRow: '4' },
      { gridColumn: '1', gridRow: '5' },
      { gridColumn: '1', gridRow: '6' },
    ]);
  });
});
