// What the UI library keeps on a rendered element: whether a click handler is attached, and the
// primitive state of the components around it. The library stores its node of the component
// tree and the element's props under keys with a per-page suffix; the probe only reads them.

/** Levels of the component tree walked, nearest first. */
const COMPONENT_LEVELS = 30;
/** State entries read per component. */
const STATE_ENTRIES = 40;

const TREE_NODE_PREFIX = '__reactFiber$';
const PROPS_PREFIX = '__reactProps$';

// The kinds of tree nodes that are function components and so keep their state as a hook list:
// plain functions, forwardRef and the simple memo wrapper.
const FUNCTION_COMPONENT_TAGS = new Set([0, 11, 15]);

interface TreeNode {
  readonly tag?: unknown;
  readonly return?: TreeNode | null;
  readonly child?: TreeNode | null;
  readonly sibling?: TreeNode | null;
  readonly stateNode?: unknown;
  readonly memoizedState?: unknown;
}

const HOST_ROOT_TAG = 3;
/** Tree nodes visited at most while looking for an element's current node. */
const SEARCH_LIMIT = 200_000;

interface HookEntry {
  readonly memoizedState?: unknown;
  readonly next?: HookEntry | null;
}

function ownValue(element: Element, prefix: string): unknown {
  const key = Object.keys(element).find((name) => name.startsWith(prefix));
  return key === undefined ? undefined : (element as unknown as Record<string, unknown>)[key];
}

/** Whether the UI library attached a click handler to the element. */
export function hasClickHandler(element: Element): boolean {
  const props = ownValue(element, PROPS_PREFIX);
  return typeof props === 'object' && props !== null && typeof (props as { onClick?: unknown }).onClick === 'function';
}

function isPrimitive(value: unknown): value is string | number | boolean | null {
  return value === null || typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean';
}

function primitiveState(node: TreeNode): string[] {
  const values: string[] = [];
  let entry = node.memoizedState as HookEntry | null | undefined;
  for (let read = 0; read < STATE_ENTRIES && typeof entry === 'object' && entry !== null; read += 1) {
    if (isPrimitive(entry.memoizedState)) values.push(String(entry.memoizedState));
    entry = entry.next;
  }
  return values;
}

/**
 * The element's node and its ancestors, nearest first, as last rendered. The node kept on the
 * element may belong to an earlier render (the library keeps two copies of each node and does not
 * always update the element's reference or a node's parent link), so the path is found by walking
 * down the current tree from its root; an element outside it falls back to the parent links.
 */
function ancestry(element: Element): TreeNode[] {
  const kept = ownValue(element, TREE_NODE_PREFIX) as TreeNode | null | undefined;
  if (typeof kept !== 'object' || kept === null) return [];
  const byParentLinks: TreeNode[] = [];
  for (let node: TreeNode | null | undefined = kept; node && byParentLinks.length < SEARCH_LIMIT; node = node.return) {
    byParentLinks.push(node);
  }
  const top = byParentLinks[byParentLinks.length - 1]!;
  const rootState = top.stateNode as { current?: TreeNode } | null | undefined;
  if (top.tag !== HOST_ROOT_TAG || typeof rootState?.current !== 'object') return byParentLinks;

  const path: TreeNode[] = [rootState.current];
  for (let visited = 0; visited < SEARCH_LIMIT && path.length > 0; visited += 1) {
    const node = path[path.length - 1]!;
    if (node.stateNode === element) return path.reverse();
    if (node.child) {
      path.push(node.child);
      continue;
    }
    while (path.length > 0) {
      const left = path.pop()!;
      if (left.sibling && path.length > 0) {
        path.push(left.sibling);
        break;
      }
    }
  }
  return byParentLinks;
}

/**
 * "level:[v,v,…]" for every function component with primitive state among the element's own
 * tree node and its ancestors, joined by blanks; empty outside a component tree.
 */
export function componentStateSummary(element: Element): string {
  const parts: string[] = [];
  ancestry(element)
    .slice(0, COMPONENT_LEVELS)
    .forEach((node, level) => {
      if (typeof node.tag !== 'number' || !FUNCTION_COMPONENT_TAGS.has(node.tag)) return;
      const values = primitiveState(node);
      if (values.length > 0) parts.push(`${level}:[${values.join(',')}]`);
    });
  return parts.join(' ');
}
