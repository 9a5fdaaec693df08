// Realistic note texts for the data-layer benchmark: mixed Russian and English prose with titles,
// lists, tasks, wiki links and a few rare words, from a seeded generator so every run writes the
// same database.

const RU = (
  'встреча проект задача идея список покупок молоко хлеб сыр отчёт квартал бюджет план неделя ' +
  'звонок клиент договор срок подготовить обсудить отправить проверить исправить ошибка сборка ' +
  'релиз версия заметка книга статья прочитать фильм посмотреть путешествие билеты гостиница ' +
  'ёлка ёжик зелёный тёплый учёба счёт объём приём всё ещё её лёгкий жёлтый мёд'
).split(' ');

const EN = (
  'meeting project task idea shopping list milk bread cheese report quarter budget plan week ' +
  'call client contract deadline prepare discuss send check fix bug build release version note ' +
  'book article read movie watch travel tickets hotel garden weekend dinner recipe draft review'
).split(' ');

/** Words that occur in about one note in ten thousand. */
export const RARE_WORDS = ['квазиэкзотика', 'xylophonist', 'zeugmatic', 'трансцендентальность'];

export class Random {
  private state: number;
  constructor(seed: number) {
    this.state = seed >>> 0 || 1;
  }
  next(): number {
    // xorshift32
    let x = this.state;
    x ^= x << 13;
    x ^= x >>> 17;
    x ^= x << 5;
    this.state = x >>> 0;
    return this.state / 0x100000000;
  }
  int(n: number): number {
    return Math.floor(this.next() * n);
  }
  pick<T>(items: readonly T[]): T {
    return items[this.int(items.length)] as T;
  }
}

/** A sentence of `words` words, capitalised, with a full stop. */
export function sentence(rng: Random, words: number): string {
  const out: string[] = [];
  for (let i = 0; i < words; i += 1) out.push(rng.pick(rng.next() < 0.55 ? RU : EN));
  const text = out.join(' ');
  return text.charAt(0).toUpperCase() + text.slice(1) + '.';
}

/** The text of note number `index` (first line is its title). */
export function noteText(rng: Random, index: number, titles: readonly string[]): string {
  const title = `${sentence(rng, 2 + rng.int(4)).slice(0, -1)} ${index}`;
  const lines = [title, ''];
  const paragraphs = 1 + rng.int(4);
  for (let p = 0; p < paragraphs; p += 1) {
    const kind = rng.int(10);
    if (kind < 5) {
      lines.push(Array.from({ length: 1 + rng.int(4) }, () => sentence(rng, 5 + rng.int(12))).join(' '));
    } else if (kind < 7) {
      for (let i = 0; i < 2 + rng.int(4); i += 1) lines.push(`- ${sentence(rng, 2 + rng.int(5))}`);
    } else if (kind < 9) {
      for (let i = 0; i < 1 + rng.int(3); i += 1) lines.push(`- [${rng.next() < 0.3 ? 'x' : ' '}] ${sentence(rng, 3 + rng.int(4))}`);
    } else if (titles.length > 0) {
      lines.push(`See [[${rng.pick(titles)}]] and ${sentence(rng, 4)}`);
    }
    lines.push('');
  }
  if (rng.int(10_000) === 0) lines.push(rng.pick(RARE_WORDS));
  return lines.join('\n').trimEnd();
}
