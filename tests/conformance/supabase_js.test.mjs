// The local backend driven by the official JavaScript client, as an app would drive a hosted
// project: sign-in and its errors, refresh and reuse of refresh tokens, sign-out scopes, every
// table's insert, select, upsert and delete as the app uses them, the hosted answers to what the
// app must not rely on, and row-level security. Run by CTest (supabase_js_live_test.sh) against
// the local backend fixture, whose facts file VESTREL_LOCAL_BACKEND_FACTS names.

import { createClient } from '@supabase/supabase-js';
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';

const facts = JSON.parse(readFileSync(process.env.VESTREL_LOCAL_BACKEND_FACTS, 'utf8'));

async function control(endpoint, body) {
    const answer = await fetch(`${facts.base_url}/__local/${endpoint}`, {
        method: 'POST',
        headers: { 'X-Local-Control': facts.control_token, 'Content-Type': 'application/json' },
        body: JSON.stringify(body),
    });
    assert.ok(answer.ok, `control call ${endpoint}: ${answer.status}`);
    return answer.json();
}

// The app uses no realtime channel; Node 20 has no WebSocket of its own for the client to find.
class NoWebSocket {
    constructor() {
        throw new Error('realtime is not used here');
    }
}

function newClient() {
    return createClient(facts.base_url, facts.apikey, {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
        realtime: { transport: NoWebSocket },
    });
}

async function newCoach() {
    const email = `js-${randomUUID()}@test.local`;
    const password = `pw-${randomUUID()}`;
    const { id } = await control('coaches', { email, password });
    return { email, password, id };
}

async function signedIn(coach = null) {
    const account = coach ?? (await newCoach());
    const client = newClient();
    const { data, error } = await client.auth.signInWithPassword({ email: account.email, password: account.password });
    assert.equal(error, null);
    return { account, client, session: data.session };
}

// A refresh of a given refresh token, outside any client's own session.
async function refreshWith(refreshToken) {
    return newClient().auth.refreshSession({ refresh_token: refreshToken });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One row of every table for a student of the coach, as the app's row writers shape them.
function rowsOf(coachId, studentId) {
    const child = (row) => ({ id: randomUUID(), student_id: studentId, ...row });
    return {
        students: { id: studentId, coach_id: coachId, name: 'Ayşe Yılmaz', exam_type: 'TYT', exam_year: 2027,
                    target_net: 85.25, available_times: ['Akşam'], topic_statuses: { 'Matematik::Türev': 'Tekrar' },
                    generated_plan: null, created_at: '2026-01-02T10:00:00', updated_at: '2026-03-04T11:00:00' },
        net_records: child({ exam_type: 'TYT', selected_field: null, exam_date: '2026-02-01T10:00:00',
                             scores: { Türkçe: 30.5 }, details: {}, total_net: 30.5, note: 'ilk' }),
        exam_analyses: child({ exam_type: 'TYT', selected_field: null, analysis_date: '2026-02-02T10:00:00',
                               lessons: [], selected_topic_count: 0, total_issue_count: 0 }),
        coach_notes: child({ title: 'Veli görüşmesi', description: 'd', category: 'parent', priority: 'important',
                             reminder_at: null, repeat_type: 'none', completed_at: null,
                             created_at: '2026-02-01T09:00:00', updated_at: '2026-02-01T09:00:00' }),
        topic_progress: { student_id: studentId, lesson_name: 'Matematik', topic_name: 'Türev', status: 'completed' },
        weekly_programs: { id: studentId, student_id: studentId, program_type: 'smart', title: 'Haftalık Ders Programı',
                           program_data: { generatedPlan: null, manualBlocks: [] }, is_active: true },
        appointments: child({ title: 'Görüşme', note: '', start_at: '2026-03-02T10:00:00', end_at: '2026-03-02T11:00:00',
                              status: 'scheduled', recurrence: 'none', recurrence_end_date: null,
                              recurrence_exceptions: [], created_at: '2026-03-01T10:00:00',
                              updated_at: '2026-03-01T10:00:00' }),
        coach_resources: { id: randomUUID(), coach_id: coachId, name: 'Soru Bankası', publisher: 'Yayınevi',
                           exam_type: 'TYT', lesson_name: 'Matematik', resource_type: 'questionBank',
                           unit_type: 'test', total_units: 40, edition_year: 2026, archived: false,
                           updated_at: '2026-03-01T10:00:00' },
        student_resource_progress: child({ resource_id: 'meb-dort-dortluk-1', completed_units: 3, status: 'inProgress',
                                           weekly_target_start: null, weekly_target_end: null, target_date: null,
                                           next_check_date: null, note: '', archived: false,
                                           created_at: '2026-03-01T10:00:00', updated_at: '2026-03-01T10:00:00' }),
        preference_workspaces: { id: studentId, student_id: studentId, profile_data: { studentId },
                                 list_data: { id: randomUUID() }, updated_at: '2026-03-01T10:00:00' },
    };
}

// What the app orders each load by; the other tables come in the backend's order.
const loadOrder = { students: 'updated_at', appointments: 'start_at', coach_resources: 'updated_at' };

async function insertAll(client, rows) {
    for (const [table, row] of Object.entries(rows)) {
        const { error } = await client.from(table).insert([row]);
        assert.equal(error, null, `${table}: ${error?.message}`);
    }
}

describe('sign-in', () => {
    test('gives a session with a signed access token and the user', async () => {
        const coach = await newCoach();
        const { data, error } = await newClient().auth.signInWithPassword({ email: coach.email, password: coach.password });
        assert.equal(error, null);
        assert.equal(data.user.id, coach.id);
        assert.equal(data.session.token_type, 'bearer');
        assert.equal(data.session.access_token.split('.').length, 3);
        assert.match(data.session.refresh_token, /^[a-z0-9]{12}$/);
        assert.ok(data.session.expires_at > Date.now() / 1000);
    });

    for (const [name, credentials] of [
        ['a wrong password', (coach) => ({ email: coach.email, password: 'wrong-password' })],
        ['an unknown e-mail address', () => ({ email: `nobody-${randomUUID()}@test.local`, password: 'x' })],
    ]) {
        test(`is refused for ${name} with 400 invalid_credentials`, async () => {
            const { data, error } = await newClient().auth.signInWithPassword(credentials(await newCoach()));
            assert.equal(data.session, null);
            assert.equal(error.status, 400);
            assert.equal(error.code, 'invalid_credentials');
            assert.equal(error.message, 'Invalid login credentials');
        });
    }
});

describe('refresh', () => {
    test('rotates the refresh token and keeps the user', async () => {
        const { account, session } = await signedIn();
        const { data, error } = await refreshWith(session.refresh_token);
        assert.equal(error, null);
        assert.notEqual(data.session.refresh_token, session.refresh_token);
        assert.equal(data.user.id, account.id);
    });

    test('honours a spent refresh token again inside the reuse interval, keeping the session', async () => {
        const { client, session } = await signedIn();
        const first = await refreshWith(session.refresh_token);
        assert.equal(first.error, null);
        // A client that lost the answer asks again: it gets the session's active token.
        const again = await refreshWith(session.refresh_token);
        assert.equal(again.error, null);
        assert.equal(again.data.session.refresh_token, first.data.session.refresh_token);
        const next = await refreshWith(first.data.session.refresh_token);
        assert.equal(next.error, null);
        const { error } = await client.auth.getUser(session.access_token);
        assert.equal(error, null);
    });

    test('refuses a spent token outside the interval with refresh_token_already_used', async () => {
        const { client, session } = await signedIn();
        const second = (await refreshWith(session.refresh_token)).data.session.refresh_token;
        const third = (await refreshWith(second)).data.session.refresh_token;
        // The fixture's reuse interval is one second.
        await sleep(1200);
        const reused = await refreshWith(session.refresh_token);
        assert.equal(reused.error.status, 400);
        assert.equal(reused.error.code, 'refresh_token_already_used');
        // The token family is revoked, not the session: the access token works until it expires.
        assert.equal((await refreshWith(third)).error.code, 'refresh_token_already_used');
        assert.equal((await client.auth.getUser(session.access_token)).error, null);
        assert.equal((await client.from('students').select('*')).error, null);
    });
});

describe('sign-out', () => {
    async function twoDevices() {
        const laptop = await signedIn();
        const desktop = await signedIn(laptop.account);
        return { laptop, desktop };
    }

    test('local ends only this device\'s session', async () => {
        const { laptop, desktop } = await twoDevices();
        assert.equal((await laptop.client.auth.signOut({ scope: 'local' })).error, null);
        assert.equal((await refreshWith(laptop.session.refresh_token)).error.code, 'refresh_token_not_found');
        assert.equal((await refreshWith(desktop.session.refresh_token)).error, null);
        // The ended session's access token is refused by the auth service and still read by the
        // tables until it expires, as on a hosted project.
        // (The client turns the service's 403 session_not_found into its "session missing" error.)
        const user = await newClient().auth.getUser(laptop.session.access_token);
        assert.equal(user.error.name, 'AuthSessionMissingError');
        const tables = await fetch(`${facts.base_url}/rest/v1/students?select=*`, { headers: restHeaders(laptop.session) });
        assert.equal(tables.status, 200);
    });

    test('others ends every other session of the user', async () => {
        const { laptop, desktop } = await twoDevices();
        assert.equal((await laptop.client.auth.signOut({ scope: 'others' })).error, null);
        assert.equal((await refreshWith(desktop.session.refresh_token)).error.code, 'refresh_token_not_found');
        assert.equal((await refreshWith(laptop.session.refresh_token)).error, null);
    });

    test('global ends every session of the user', async () => {
        const { laptop, desktop } = await twoDevices();
        assert.equal((await laptop.client.auth.signOut({ scope: 'global' })).error, null);
        assert.equal((await refreshWith(desktop.session.refresh_token)).error.code, 'refresh_token_not_found');
        assert.equal((await refreshWith(laptop.session.refresh_token)).error.code, 'refresh_token_not_found');
    });
});

describe('tables as the app uses them', () => {
    test('every table takes a list insert, reads back, upserts on its key and deletes by a filter', async () => {
        const { account, client } = await signedIn();
        const studentId = randomUUID();
        const rows = rowsOf(account.id, studentId);
        await insertAll(client, rows);
        for (const [table, row] of Object.entries(rows)) {
            let read = client.from(table).select('*');
            if (loadOrder[table])
                read = read.order(loadOrder[table], { ascending: false, nullsFirst: false });
            const { data, error } = await read;
            assert.equal(error, null, `${table}: ${error?.message}`);
            assert.equal(data.length, 1, table);
            for (const [column, value] of Object.entries(row))
                assert.deepEqual(data[0][column], value, `${table}.${column}`);
        }
        // Upsert merging on the primary key: the row of an existing id changes, a new id is added.
        const changed = { ...rows.coach_notes, title: 'Değişti' };
        const added = { ...rows.coach_notes, id: randomUUID(), title: 'Yeni' };
        assert.equal((await client.from('coach_notes').upsert([changed, added])).error, null);
        const notes = (await client.from('coach_notes').select('*').eq('student_id', studentId)).data;
        assert.deepEqual(notes.map((n) => n.title).sort(), ['Değişti', 'Yeni']);
        // Delete by equality on one column.
        assert.equal((await client.from('coach_notes').delete().eq('student_id', studentId)).error, null);
        assert.deepEqual((await client.from('coach_notes').select('*')).data, []);
        // Deleting the student takes its rows in every other table.
        assert.equal((await client.from('students').delete().eq('id', studentId)).error, null);
        for (const table of Object.keys(rows).filter((t) => t !== 'coach_resources'))
            assert.deepEqual((await client.from(table).select('*')).data, [], table);
    });

    test('an upsert answers 201 when it inserts and 200 when it only updates', async () => {
        const { account, client } = await signedIn();
        const student = rowsOf(account.id, randomUUID()).students;
        assert.equal((await client.from('students').upsert(student)).status, 201);
        assert.equal((await client.from('students').upsert({ ...student, name: 'Yeni' })).status, 200);
    });

    for (const value of ['Öğrenci Şule', 'Ali & Veli', 'in.(a,b)', 'A+B', 'O\'Neil "x"', 'x=1&coach_id=neq.0', '%2B']) {
        test(`a filter value is one literal: ${value}`, async () => {
            const { account, client } = await signedIn();
            const match = { ...rowsOf(account.id, randomUUID()).students, name: value };
            const other = { ...rowsOf(account.id, randomUUID()).students, name: 'Ali' };
            assert.equal((await client.from('students').insert([match, other])).error, null);
            const { data } = await client.from('students').select('*').eq('name', value);
            assert.deepEqual(data.map((r) => r.id), [match.id]);
        });
    }
});

describe('answers that the hosted service gives', () => {
    test('a list whose rows differ in their keys is refused without columns=', async () => {
        const { account, client, session } = await signedIn();
        const studentId = randomUUID();
        const { error } = await client.from('students').insert(rowsOf(account.id, studentId).students);
        assert.equal(error, null);
        const answer = await fetch(`${facts.base_url}/rest/v1/coach_notes`, {
            method: 'POST',
            headers: restHeaders(session),
            body: JSON.stringify([{ id: randomUUID(), student_id: studentId, title: 'a', priority: 'normal' },
                                  { id: randomUUID(), student_id: studentId, title: 'b' }]),
        });
        assert.equal(answer.status, 400);
        assert.deepEqual(await answer.json(),
                         { code: 'PGRST102', message: 'All object keys must match', details: null, hint: null });
    });

    test('with columns= a key a row lacks is null, or its default with missing=default', async () => {
        const { account, client } = await signedIn();
        const studentId = randomUUID();
        assert.equal((await client.from('students').insert(rowsOf(account.id, studentId).students)).error, null);
        const lacking = [{ id: randomUUID(), student_id: studentId, title: 'a', description: 'tam' },
                         { id: randomUUID(), student_id: studentId, title: 'b' }];
        assert.equal((await client.from('coach_notes').insert(lacking)).error, null);
        const withDefault = [{ id: randomUUID(), student_id: studentId, title: 'c', description: 'tam' },
                             { id: randomUUID(), student_id: studentId, title: 'd' }];
        assert.equal((await client.from('coach_notes').insert(withDefault, { defaultToNull: false })).error, null);
        const byTitle = Object.fromEntries((await client.from('coach_notes').select('*')).data.map((r) => [r.title, r]));
        assert.equal(byTitle.a.description, 'tam');
        assert.equal(byTitle.b.description, null);
        assert.equal(byTitle.d.description, '');
        // A column no row names keeps its default either way.
        assert.equal(byTitle.b.coach_id, account.id);
    });

    test('single() gives the one row as an object, and 406 PGRST116 for none or several', async () => {
        const { account, client } = await signedIn();
        const first = rowsOf(account.id, randomUUID()).students;
        const second = rowsOf(account.id, randomUUID()).students;
        assert.equal((await client.from('students').insert([first, second])).error, null);
        const one = await client.from('students').select('*').eq('id', first.id).single();
        assert.equal(one.error, null);
        assert.equal(one.data.id, first.id);
        for (const query of [client.from('students').select('*').eq('id', randomUUID()),
                             client.from('students').select('*')]) {
            const { data, error, status } = await query.single();
            assert.equal(data, null);
            assert.equal(status, 406);
            assert.equal(error.code, 'PGRST116');
        }
        const none = await client.from('students').select('*').eq('id', randomUUID()).maybeSingle();
        assert.equal(none.error, null);
        assert.equal(none.data, null);
        const inserted = await client.from('students').insert(rowsOf(account.id, randomUUID()).students).select().single();
        assert.equal(inserted.error, null);
        assert.equal(inserted.data.coach_id, account.id);
    });

    test('an in filter reads and deletes exactly the listed rows, reserved characters quoted', async () => {
        const { account, client } = await signedIn();
        const ids = [randomUUID(), randomUUID(), randomUUID()];
        const names = ['Ali, Veli', 'Ayşe (A)', 'O"Neil'];
        const students = ids.map((id, i) => ({ ...rowsOf(account.id, id).students, name: names[i] }));
        assert.equal((await client.from('students').insert(students)).error, null);
        const read = await client.from('students').select('*').in('name', names.slice(0, 2));
        assert.equal(read.error, null);
        assert.deepEqual(read.data.map((row) => row.id).sort(), ids.slice(0, 2).sort());
        const deleted = await client.from('students').delete().in('id', ids.slice(1));
        assert.equal(deleted.error, null);
        const left = await client.from('students').select('*').in('id', ids);
        assert.deepEqual(left.data.map((row) => row.id), [ids[0]]);
    });

    test('what the local backend does not serve is refused in the hosted error shape', async () => {
        const { account, client } = await signedIn();
        const student = rowsOf(account.id, randomUUID()).students;
        assert.equal((await client.from('students').insert(student)).error, null);
        const unsupported = {
            'an update (PATCH)': client.from('students').update({ name: 'x' }).eq('id', student.id),
            'limit': client.from('students').select('*').limit(1),
            'offset': client.from('students').select('*').range(1, 2),
            'an is filter': client.from('students').select('*').is('exam_year', null),
            'an embedded table in a column list': client.from('students').select('id,net_records(*)'),
            'a renamed column': client.from('students').select('id,title:name'),
            'a count': client.from('students').select('*', { count: 'exact' }),
        };
        for (const [name, query] of Object.entries(unsupported)) {
            const { error, status } = await query;
            assert.ok(error, `${name} was served`);
            assert.ok([400, 405].includes(status), `${name}: ${status}`);
            assert.match(error.code, /^PGRST\d{3}$/, name);
            assert.doesNotMatch(error.message, /does not exist/, name);
            assert.ok('details' in error && 'hint' in error, name);
        }
        // Nothing was changed by the refused update.
        assert.equal((await client.from('students').select('*').eq('id', student.id)).data[0].name, student.name);
    });

    test('a column list gives the rows with those columns, and an unknown column is refused as the database refuses it', async () => {
        const { account, client } = await signedIn();
        const student = rowsOf(account.id, randomUUID()).students;
        assert.equal((await client.from('students').insert(student)).error, null);
        const listed = await client.from('students').select('name, id').eq('id', student.id);
        assert.equal(listed.error, null);
        assert.deepEqual(listed.data, [{ name: student.name, id: student.id }]);
        const unknown = await client.from('students').select('id,nonesuch');
        assert.equal(unknown.status, 400);
        assert.equal(unknown.error.code, '42703');
    });
});

describe('row-level security', () => {
    test('another coach reads none of the rows and changes none', async () => {
        const a = await signedIn();
        const b = await signedIn();
        const studentOfA = randomUUID();
        const rows = rowsOf(a.account.id, studentOfA);
        await insertAll(a.client, rows);
        for (const [table, row] of Object.entries(rows)) {
            const seen = await b.client.from(table).select('*');
            assert.equal(seen.error, null, table);
            assert.deepEqual(seen.data, [], table);
            // Writes pointing at A's student or naming A as the coach: 403 42501.
            const foreign = { ...row, id: randomUUID() };
            const refused = await b.client.from(table).insert(foreign);
            assert.equal(refused.status, 403, table);
            assert.equal(refused.error.code, '42501', table);
            // A delete of A's row removes nothing, without an error.
            const key = row.id ?? row.student_id;
            const column = row.id ? 'id' : 'student_id';
            assert.equal((await b.client.from(table).delete().eq(column, key)).error, null, table);
            assert.equal((await a.client.from(table).select('*').eq(column, key)).data.length, 1, table);
        }
    });

    test('a request without a session is anonymous and refused with 401 42501', async () => {
        const { error, status } = await newClient().from('students').select('*');
        assert.equal(status, 401);
        assert.equal(error.code, '42501');
    });
});

function restHeaders(session) {
    return {
        apikey: facts.apikey,
        Authorization: `Bearer ${session.access_token}`,
        'Content-Type': 'application/json',
    };
}
