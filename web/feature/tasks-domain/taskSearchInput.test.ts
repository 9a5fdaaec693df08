// The task list's search answers whatever the user types or pastes, through the real host: NUL
// characters separate words as a blank does, and a pasted text of 1,200 words searches by its
// first words.
import { beforeAll, describe, expect, it } from 'vitest';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { createTask, listTasks } from './tasksRepository';

const DEVICE = 'device-a';
const VOCABULARY = ['to', 'be', 'project', 'meeting', 'да', 'ёлка', 'notes', 'of', 'the', 'plan', 'q3', 'review'];
const PARAGRAPH = Array.from({ length: 1200 }, (_, i) => VOCABULARY[(i * 7) % VOCABULARY.length]).join(' ');
const OPENING = PARAGRAPH.split(' ').slice(0, 40).join(' ');

const host = setUpSqlHost();
const taskIds: Record<string, string> = {};

beforeAll(async () => {
  for (const [name, text] of [
    ['hello', 'say hello there'],
    ['other', 'nothing to see'],
    ['pasted', OPENING],
  ] as const) {
    taskIds[name] = (await createTask(host.adapter(), DEVICE, { text })).id;
  }
});

async function found(queryText: string): Promise<string[]> {
  const byId = new Map(Object.entries(taskIds).map(([name, id]) => [id, name]));
  return (await listTasks(host.adapter(), { queryText })).map((task) => byId.get(task.id) ?? task.id).sort();
}

describe('task search with any input', () => {
  it.each([
    ['hel\u0000lo', ['hello']],
    ['hello\u0000', ['hello']],
    ['\u0000hello', ['hello']],
    ['\u0000\u0000', ['hello', 'other', 'pasted']],
    ['\u0000', ['hello', 'other', 'pasted']],
    [PARAGRAPH, ['pasted']],
    [Array.from({ length: 1200 }, (_, i) => ['to', 'be', 'of', 'да'][i % 4]).join(' '), ['pasted']],
  ])('%#: finds %j', async (queryText, expected) => {
    expect(await found(queryText)).toEqual(expected);
  });
});
