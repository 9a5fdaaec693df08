// Large notes for the editor benchmark: prose with emphasis, headings, lists, tasks, quotes,
// callouts, tables and many wiki links, from a seeded generator; and 10,000 note titles.

import { Random, sentence } from '../corpus';

export function noteTitles(count: number): { id: string; title: string; createdAt: number; updatedAt: number }[] {
  const rng = new Random(7);
  return Array.from({ length: count }, (_, i) => ({
    id: `n${i}`,
    title: `${sentence(rng, 2 + rng.int(3)).slice(0, -1)} ${i}`,
    createdAt: 1_700_000_000_000 + i * 1000,
    updatedAt: 1_700_000_000_000 + i * 2000,
  }));
}

function block(rng: Random, titles: readonly { title: string }[]): string {
  const link = () => `[[${rng.pick(titles).title}]]`;
  switch (rng.int(8)) {
    case 0:
      return `## ${sentence(rng, 3).slice(0, -1)}`;
    case 1:
      return Array.from({ length: 3 + rng.int(4) }, () => `- ${sentence(rng, 4)} ${link()}`).join('\n');
    case 2:
      return Array.from({ length: 3 + rng.int(3) }, (_, i) => `- [${'x/ '[i % 3]}] ${sentence(rng, 5)}`).join('\n');
    case 3:
      return [
        '| Item | Qty | Note |',
        '| --- | --- | --- |',
        ...Array.from({ length: 4 }, () => `| ${rng.pick(titles).title} | ${rng.int(100)} | ${link()} |`),
      ].join('\n');
    case 4:
      return `> [!tip]\n> ${sentence(rng, 8)} ${link()}`;
    case 5:
      return `> ${sentence(rng, 10)}`;
    default:
      return `${sentence(rng, 6)} **${sentence(rng, 2).slice(0, -1)}** ${link()} ${sentence(rng, 5)} ==${sentence(rng, 2).slice(0, -1)}== ${link()} \`code\` ${sentence(rng, 6)}`;
  }
}

/** A note of about `bytes` characters (the title line first). */
export function largeNote(bytes: number, titles: readonly { title: string }[], seed = 11): string {
  const rng = new Random(seed);
  const parts = ['Large note'];
  let length = parts[0]?.length ?? 0;
  while (length < bytes) {
    const next = block(rng, titles);
    parts.push(next);
    length += next.length + 2;
  }
  return parts.join('\n\n');
}
