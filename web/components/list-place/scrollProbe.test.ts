import { describe, expect, it, vi } from 'vitest';
import { BoundedLines, probeFileName, ScrollProbe, PROBE_LINE_LIMIT } from './scrollProbe';

describe('scroll probe', () => {
  it('keeps only the newest lines', () => {
    const lines = new BoundedLines(3);
    for (const n of [1, 2, 3, 4, 5]) lines.push(`line ${n}`);
    expect(lines.size).toBe(3);
    expect(lines.text()).toBe('line 3\nline 4\nline 5\n');
  });

  it('names the file after the window label with unsafe characters replaced', () => {
    expect(probeFileName('main')).toBe('scroll-probe-main.log');
    expect(probeFileName('note-a/b c..')).toBe('scroll-probe-note-a_b_c__.log');
  });

  it('arms once per label, numbers restores per label, and rewrites a bounded file', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const written: string[] = [];
    const probe = new ScrollProbe({ write: async (text) => void written.push(text) });
    probe.arm('notes-grid');
    probe.arm('notes-grid');
    const info = { restoredTo: 120, elChanged: false, scrollHeight: 4000, clientHeight: 600, t: 12.4 };
    for (let i = 0; i < PROBE_LINE_LIMIT + 50; i += 1) probe.restored('notes-grid', info);
    probe.restored('notes-list', { ...info, elChanged: true });
    await probe.flush();
    const last = written.at(-1) ?? '';
    const lines = last.trimEnd().split('\n');
    expect(lines).toHaveLength(PROBE_LINE_LIMIT);
    expect(lines.at(-2)).toBe(
      `[scroll-probe] RESTORE #${PROBE_LINE_LIMIT + 50} label=notes-grid restoredTo=120 elChanged=false scrollHeight=4000 clientHeight=600 t=12`,
    );
    expect(lines.at(-1)).toContain('RESTORE #1 label=notes-list');
    expect(last).not.toContain('armed');
    // Overlapping requests collapse into few writes, never one per line.
    expect(written.length).toBeLessThan(10);
  });

  it('logs a failed write and keeps going', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const probe = new ScrollProbe({ write: () => Promise.reject(new Error('disk full')) });
    probe.arm('notes-list');
    await probe.flush();
    expect(error).toHaveBeenCalledWith('[scroll-probe] file write failed', expect.any(Error));
  });
});
