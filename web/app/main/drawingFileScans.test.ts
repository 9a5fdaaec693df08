import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { notifications } from '@mantine/notifications';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { createCapture, newId } from '../../domain/drawings/testSupport';
import { initTextResource } from '../../locales';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { drawingFileScans } from './drawingFileScans';

const host = setUpSqlHost({ each: true });

beforeAll(() => {
  initTextResource();
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('the backdrop scan at start', () => {
  it('tells the user how many files it found without a drawing when it halts', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const show = vi.spyOn(notifications, 'show').mockReturnValue('id');
    const dir = path.join(host.dataDir, 'drawings');
    await fs.mkdir(dir, { recursive: true });
    for (let i = 0; i < 2; i += 1) await fs.writeFile(path.join(dir, `${newId()}.png`), 'png');
    await drawingFileScans.orphanBackdrops(host.adapter('main'));
    expect(show).toHaveBeenCalledTimes(1);
    expect(show.mock.calls[0]?.[0]).toMatchObject({
      color: 'yellow',
      title: 'Скан подложек остановлен',
      message: 'Файлов подложек без рисунков: 2. База пустая или заменена? Файлы не тронуты.',
    });
  });

  it('reports drawings whose quarantined copies disagree in red, and says nothing after a quiet scan', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const show = vi.spyOn(notifications, 'show').mockReturnValue('id');
    const main = host.adapter('main');
    await drawingFileScans.orphanBackdrops(main);
    expect(show).not.toHaveBeenCalled();

    const trash = path.join(host.dataDir, 'drawings', '.trash');
    await fs.mkdir(trash, { recursive: true });
    const drawing = await createCapture(main);
    await fs.writeFile(path.join(trash, `${drawing.id}.1.png`), 'a');
    await fs.writeFile(path.join(trash, `${drawing.id}.2.png`), 'b');
    await drawingFileScans.orphanBackdrops(main);
    expect(show.mock.calls[0]?.[0]).toMatchObject({ color: 'red', title: 'Подложки с расходящимися копиями' });
    expect(String(show.mock.calls[0]?.[0].message)).toContain('в карантине: 1.');
  });
});
